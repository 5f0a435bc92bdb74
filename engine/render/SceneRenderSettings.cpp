/*
 * Copies the fields that Reflect exposes into the global RenderSettings once, in Awake, so field
 * values must be filled in before then.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/render/RenderSettings.h"

namespace engine {

void SceneRenderSettings::Awake() {
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogStartDistance(fogStartDistance);
    RenderSettings::SetFogEndDistance(fogEndDistance);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetAmbientLight(ambientLight);
    // Without a material the current sky stays; the other settings are overwritten
    // unconditionally.
    if (Material* sky = skybox.Get()) RenderSettings::SetSkybox(sky);
}

void SceneRenderSettings::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("fog", fog);
    v("fogStartDistance", fogStartDistance);
    v("fogEndDistance", fogEndDistance);
    v("fogColor", fogColor);
    v("ambientLight", ambientLight);
    v("skybox", skybox);
}

} // namespace engine
