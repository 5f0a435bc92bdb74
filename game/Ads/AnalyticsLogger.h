// game/Ads/AnalyticsLogger.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/SceneSingleton.h"

namespace Veltrane::Marlowick {

// The persistent analytics logger. Every event is dropped until the start-up has found the
// service ready (sdkReady); events asked for before that are lost, not queued.
class AnalyticsLogger final : public engine::Behaviour, public SceneSingleton<AnalyticsLogger> {
public:
    // Once per app run it turns true and stays so; it belongs to the run, not to a scene.
    static bool sdkReady();
    static void SetSdkReady();

    static constexpr const char* ConversionKey = "conversion_event";

    void FirstOpen();
    void OnceGameOpen();
    void InterstialAdImpression();
    void RewardedAdImpression();
    void BannerAdImpression();
    void MRECAdImpression();
    void AppOpenAdImpression();
    void LevelStart(const std::string& levelD);
    void LevelComplete(const std::string& levelD);
    void LevelFail(const std::string& levelD);

protected:
    void Awake() override;

private:
    static void Log(const std::string& name);
    static void Log(const std::string& name, const std::string& id);
};

} // namespace Veltrane::Marlowick
