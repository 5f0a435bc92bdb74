// engine/render/RenderSettings.h
#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

// The scene-wide look: ambient light, linear fog, the sky and the sun.
struct RenderSettingsState {
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    bool fog = false;
    float fogStartDistance = 10.0f;
    float fogEndDistance = 60.0f;
    Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    Handle<Material> skybox; // drawn behind everything; null: the camera's background colour
    // The sky's sun; it lights objects too unless its culling mask is 0. Null: the first
    // directional light.
    Handle<Light> sun;
};

// Game code's access to the current world's render settings. The state lives in the
// world's RenderSystem, so every test world starts from the defaults.
class RenderSettings final {
public:
    RenderSettings() = delete;

    static RenderSettingsState& State();

    static Color ambientLight() { return State().ambientLight; }
    static void SetAmbientLight(const Color& c) { State().ambientLight = c; }
    static bool fog() { return State().fog; }
    static void SetFog(bool on) { State().fog = on; }
    static float fogStartDistance() { return State().fogStartDistance; }
    static float fogEndDistance() { return State().fogEndDistance; }
    static void SetFogStartDistance(float d) { State().fogStartDistance = d; }
    static void SetFogEndDistance(float d) { State().fogEndDistance = d; }
    static Color fogColor() { return State().fogColor; }
    static void SetFogColor(const Color& c) { State().fogColor = c; }
    // Compared by identity: `RenderSettings::skybox() == nightSky`.
    static Material* skybox() { return State().skybox.Get(); }
    static void SetSkybox(Material* material) { State().skybox = Handle<Material>(material); }
    static Light* sun() { return State().sun.Get(); }
    static void SetSun(Light* light) { State().sun = Handle<Light>(light); }
};

} // namespace engine
