// game/TimeSystem/TimeManager.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/SceneSingleton.h"
#include "game/TimeRange.h"
#include "game/UI/ScreenFader.h"

namespace Veltrane::Marlowick {

// The store's clock: the minute of the day, advancing with scaled game time (one game
// minute per second by default), wrapping at midnight and counting the days in the saved
// game. It turns a sun with the time and switches the night look of the store (emissive
// materials, fog colour, sky) when the clock enters or leaves the night hours.
class TimeManager final : public engine::Behaviour, public SceneSingleton<TimeManager> {
public:
    static constexpr float MinutesPerDay = 1440.0f;

    std::int32_t Hour() const;
    std::int32_t Minute() const;
    std::int32_t TotalMinutes() const;

    bool AllowTimeUpdate() const { return allowTimeUpdate_; }
    void SetAllowTimeUpdate(bool allow) { allowTimeUpdate_ = allow; }

    bool IsNightTime() const { return nightTime.IsWithinRange(TotalMinutes()); }
    // Clamps to 00:00 .. 23:59 and turns the sun; the night change, if any, is noticed by
    // the next frame on which the clock runs.
    void SetTime(std::int32_t newHour, std::int32_t newMinute);
    // Game minutes per real second; 0 or less stops the clock.
    void SetTimeScale(float newTimeScale);
    float TimeScale() const { return timeScale_; }
    // "hh:mm tt" in the current culture, e.g. "08:05 AM".
    std::string GetFormattedTime() const;

    // The sky's sun. It lights no object, so the store's look does not swing with its angle
    // (at noon it would burn the floor white, in the evening light it from below): the
    // scene's own lights light the store.
    engine::Light* sun() const { return sun_.Get(); }

    // true: night began, false: day began.
    engine::Event<bool> OnNightTimeChanged;
    engine::Event<> OnMinutePassed;

    void Reflect(engine::FieldVisitor& v) override;

    // Scene values.
    float sunMidnightOffset = -90.0f;
    float sunDirectionOffset = -90.0f;
    TimeRange nightTime;
    std::vector<engine::Handle<engine::Material>> emissiveMaterials;
    engine::Handle<ScreenFader> screenFade;
    engine::Color nightFogColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color dayFogColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Handle<engine::Material> DaySkyBox;
    engine::Handle<engine::Material> NightSkyBox;

protected:
    void Awake() override;
    engine::Routine Start() override;
    void Update() override;

private:
    void TakeSavedMinute();
    void CreateSun();
    void TurnSun();
    void UpdateState();
    void ApplyEmission(bool isNight);
    void StartFogTween(bool isNight);
    void UpdateSky(bool isNight);
    void ApplyStartLook(bool isNight);

    // Double, so thousands of small frame steps a day do not make the clock lag real time.
    double totalMinutes_ = 0;
    float timeScale_ = 1.0f;
    bool allowTimeUpdate_ = true;
    bool wasNightTime_ = false;
    std::int32_t previousMinute_ = 0;
    engine::Handle<engine::Light> sun_;
    engine::Tween fogTween_;
};

} // namespace Veltrane::Marlowick
