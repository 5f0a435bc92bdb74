/*
 * Registers nothing itself but calls each module's own registration function in turn, so a new
 * module's types reach scene and asset files only once its call is added here.
 */
#include "engine/platform/EngineTypes.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/console/LogConsole.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterPhysicsComponents();
    RegisterNavComponents();
    RegisterAnimComponents();
    RegisterRenderComponents();
    RegisterRendererTypes();
    RegisterConsoleComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
}

} // namespace engine
