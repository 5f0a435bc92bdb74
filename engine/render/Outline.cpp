/*
 * Adds an enabled outline to its world's render system, creating the system if needed, and takes
 * it out again on disable.
 */
#include "engine/render/Outline.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Outline::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("color", color);
    v("width", width);
}

void Outline::OnEnable() {
    gameObject().world().GetOrAddSystem<RenderSystem>().Add(*this);
}
void Outline::OnDisable() {
    // A plain lookup, so disabling never creates a system.
    if (RenderSystem* system = gameObject().world().GetSystem<RenderSystem>())
        system->Remove(*this);
}

} // namespace engine
