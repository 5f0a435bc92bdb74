#include "game/LightEmitter.h"

#include "engine/core/GameObject.h"
#include "game/TimeSystem/TimeManager.h"

namespace Veltrane::Marlowick {

void LightEmitter::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("lightObjects", lightObjects);
}

void LightEmitter::HandleNightTimeChanged(bool isNightTime) {
    for (const engine::Handle<engine::GameObject>& lamp : lightObjects)
        if (engine::GameObject* go = lamp.Get()) go->SetActive(isNightTime);
}

engine::Routine LightEmitter::Start() {
    // Not in OnEnable the first time: the clock may not be awake yet while the scene wakes.
    started_ = true;
    Follow();
    return {};
}

void LightEmitter::OnEnable() {
    // A re-enabled emitter joins again; the lamps may have missed a change meanwhile.
    if (started_) Follow();
}

void LightEmitter::OnDisable() {
    subscription_.Reset();
}

void LightEmitter::Follow() {
    TimeManager* clock = TimeManager::TryInstance();
    if (!clock) return;
    subscription_ = clock->OnNightTimeChanged.SubscribeScoped(
        [this](bool isNight) { HandleNightTimeChanged(isNight); });
    HandleNightTimeChanged(clock->IsNightTime());
}

} // namespace Veltrane::Marlowick
