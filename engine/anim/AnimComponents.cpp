/*
 * Fills the component and asset type registries, which has to happen before a file using either
 * name is loaded.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    AssetTypeRegistry::Register<AnimatorController>(AnimatorController::TypeName);
}

} // namespace engine
