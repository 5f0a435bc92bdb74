#include "game/TimeSystem/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/Format.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ValueTween.h"
#include "game/Data/DataManager.h"

namespace Veltrane::Marlowick {

std::int32_t TimeManager::Hour() const {
    return static_cast<std::int32_t>(std::floor(totalMinutes_ / 60.0));
}

std::int32_t TimeManager::Minute() const {
    return static_cast<std::int32_t>(std::floor(std::fmod(totalMinutes_, 60.0)));
}

std::int32_t TimeManager::TotalMinutes() const {
    return static_cast<std::int32_t>(std::floor(totalMinutes_));
}

void TimeManager::SetTime(std::int32_t newHour, std::int32_t newMinute) {
    totalMinutes_ = std::clamp(newMinute, 0, 59) + std::clamp(newHour, 0, 23) * 60;
    TurnSun();
}

void TimeManager::SetTimeScale(float newTimeScale) {
    timeScale_ = newTimeScale > 0 ? newTimeScale : 0.0f;
}

std::string TimeManager::GetFormattedTime() const {
    return engine::FormatTime12(Hour(), Minute());
}

void TimeManager::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("timeScale", timeScale_);
    v("sunMidnightOffset", sunMidnightOffset);
    v("sunDirectionOffset", sunDirectionOffset);
    v("nightTime", nightTime);
    v("emissiveMaterials", emissiveMaterials);
    v("screenFade", screenFade);
    v("nightFogColor", nightFogColor);
    v("dayFogColor", dayFogColor);
    v("DaySkyBox", DaySkyBox);
    v("NightSkyBox", NightSkyBox);
    v.Method("SetTimeScale", [this](float scale) { SetTimeScale(scale); });
}

void TimeManager::Awake() {
    instance_ = this;
    // Taken at once: the window can lose focus before the first frame, and the save made
    // then reads this clock, which must not have fallen back to midnight.
    TakeSavedMinute();
}

void TimeManager::TakeSavedMinute() {
    if (const DataManager* data = DataManager::TryInstance())
        totalMinutes_ = std::clamp(data->Data().TotalMinutes, 0, 1439);
}

engine::Routine TimeManager::Start() {
    CreateSun();
    if (DataManager::TryInstance())
        TakeSavedMinute();
    else
        engine::Debug::LogWarning("the clock found no saved game and starts at midnight");
    const bool isNight = IsNightTime();
    // The opposite, so the first running frame announces the current state to everyone
    // who listens, even though nothing changed since the save.
    wasNightTime_ = !isNight;
    // The store manager may stop the clock on the very first frame (a store that opens
    // outside its hours), and the state update only runs while the clock does, so the
    // look must not wait for it.
    ApplyStartLook(isNight);
    TurnSun();
    return {};
}

void TimeManager::Update() {
    if (!allowTimeUpdate_) return;
    totalMinutes_ += static_cast<double>(engine::Time::deltaTime()) * timeScale_;
    if (totalMinutes_ >= MinutesPerDay) {
        // Dropped rather than carried: the new day starts exactly at midnight.
        totalMinutes_ = 0;
        if (DataManager* data = DataManager::TryInstance()) data->Data().TotalDays += 1;
    }
    TurnSun();
    UpdateState();
}

void TimeManager::CreateSun() {
    engine::GameObject* go = gameObject().world().CreateObject("Sun");
    engine::Light* light = go->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->cullingMask = 0;
    sun_ = light;
    engine::RenderSettings::SetSun(light);
}

void TimeManager::TurnSun() {
    engine::Light* light = sun_.Get();
    if (!light) return;
    const float angle = static_cast<float>(totalMinutes_ / MinutesPerDay * 360.0);
    light->transform().SetEulerAngles({sunMidnightOffset + angle, sunDirectionOffset, 0.0f});
}

void TimeManager::UpdateState() {
    const bool isNight = IsNightTime();
    if (isNight != wasNightTime_) {
        wasNightTime_ = isNight;
        OnNightTimeChanged.Invoke(isNight);
        ApplyEmission(isNight);
        StartFogTween(isNight);
    }
    if (const std::int32_t minute = Minute(); minute != previousMinute_) {
        previousMinute_ = minute;
        OnMinutePassed.Invoke();
    }
    UpdateSky(isNight);
}

void TimeManager::ApplyEmission(bool isNight) {
    for (const engine::Handle<engine::Material>& handle : emissiveMaterials) {
        engine::Material* material = handle.Get();
        if (!material) continue;
        if (isNight)
            material->EnableKeyword("_EMISSION");
        else
            material->DisableKeyword("_EMISSION");
    }
}

void TimeManager::StartFogTween(bool isNight) {
    // A change back within 3 s starts from where the fog has got to instead of fighting it.
    fogTween_.Kill();
    fogTween_ = engine::To([] { return engine::RenderSettings::fogColor(); },
                           [](engine::Color c) { engine::RenderSettings::SetFogColor(c); },
                           isNight ? nightFogColor : dayFogColor, 3.0f)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(*this);
}

void TimeManager::UpdateSky(bool isNight) {
    engine::Material* night = NightSkyBox.Get();
    if (!night) return;
    const engine::Material* current = engine::RenderSettings::skybox();
    if (isNight) {
        if (current != night) engine::RenderSettings::SetSkybox(night);
        return;
    }
    if (current != night) return;
    // The switch itself is instant; the fader hides it.
    if (ScreenFader* fader = screenFade.Get()) {
        engine::Handle<ScreenFader> target(fader);
        fader->FadeIn(1.0f, [target] {
            if (ScreenFader* f = target.Get()) f->FadeOut(1.0f);
        });
    }
    engine::RenderSettings::SetSkybox(DaySkyBox.Get());
}

void TimeManager::ApplyStartLook(bool isNight) {
    ApplyEmission(isNight);
    engine::RenderSettings::SetFogColor(isNight ? nightFogColor : dayFogColor);
    // The scene is still covered by the fader's opening fade, so no fade of its own here.
    const engine::Material* current = engine::RenderSettings::skybox();
    if (isNight) {
        if (engine::Material* night = NightSkyBox.Get()) engine::RenderSettings::SetSkybox(night);
    } else if (engine::Material* day = DaySkyBox.Get();
               day && (!current || current == NightSkyBox.Get())) {
        engine::RenderSettings::SetSkybox(day);
    }
}

} // namespace Veltrane::Marlowick
