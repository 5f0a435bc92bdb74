// engine/render/SceneRenderSettings.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// A scene's lighting settings as scene data: applied to RenderSettings when the scene
// wakes, so fog, ambient light and the sky need no code. Game code may change them later.
class SceneRenderSettings final : public Behaviour {
public:
    // What a scene leaves out keeps the engine's defaults.
    bool fog = RenderSettingsState{}.fog;
    float fogStartDistance = RenderSettingsState{}.fogStartDistance;
    float fogEndDistance = RenderSettingsState{}.fogEndDistance;
    Color fogColor = RenderSettingsState{}.fogColor;
    Color ambientLight = RenderSettingsState{}.ambientLight;
    Handle<Material> skybox;

    void Reflect(FieldVisitor& v) override;

protected:
    void Awake() override;
};

} // namespace engine
