/*
 * Registers a light with its world's render system while it is enabled, and names the fields that
 * loading and copying go through.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("lightType", type);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("cullingMask", cullingMask);
}

void Light::OnEnable() {
    gameObject().world().GetOrAddSystem<RenderSystem>().Add(*this);
}
void Light::OnDisable() {
    // Looks the system up without creating one; with none present there is nothing to leave.
    if (RenderSystem* system = gameObject().world().GetSystem<RenderSystem>())
        system->Remove(*this);
}

} // namespace engine
