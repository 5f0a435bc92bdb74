/*
 * Sends named game and ad events to the analytics service. Every public event method ends in one
 * of the two Log overloads, which test the readiness flag first, so callers need no check of their
 * own. The flag lives in the current world and is raised through SetSdkReady, after which
 * FirstOpen can send the launch events. A key in the player preferences keeps the conversion event
 * to one per install.
 */
#include "game/Ads/AnalyticsLogger.h"

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Veltrane::Marlowick {

namespace {

// Kept apart from the logger, so the static functions work with no logger alive and a destroyed
// duplicate cannot reset the flag.
struct AnalyticsReadiness final : engine::WorldSystem {
    bool ready = false;
};

} // namespace

bool AnalyticsLogger::sdkReady() {
    return engine::World::Current().GetOrAddSystem<AnalyticsReadiness>().ready;
}

void AnalyticsLogger::SetSdkReady() {
    engine::World::Current().GetOrAddSystem<AnalyticsReadiness>().ready = true;
}

void AnalyticsLogger::Awake() {
    // A second logger takes its whole object with it, other components included; returning here
    // leaves the first one registered.
    if (instance_) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsLogger::Log(const std::string& name) {
    if (sdkReady()) engine::AnalyticsSystem::Current().service().LogEvent(name);
}

void AnalyticsLogger::Log(const std::string& name, const std::string& id) {
    if (sdkReady()) engine::AnalyticsSystem::Current().service().LogEvent(name, "ID", id);
}

// The first event goes out on every call; only the second is limited to one per install.
void AnalyticsLogger::FirstOpen() {
    Log("first_open");
    OnceGameOpen();
}

// The flag is committed at once: a run that ends without a clean quit must not send the
// once-per-install event again.
void AnalyticsLogger::OnceGameOpen() {
    // The readiness test matters here although Log repeats it: without it the event would be
    // dropped but the key still written, and no later run would send it.
    if (!sdkReady() || engine::PlayerPrefs::HasKey(ConversionKey)) return;
    engine::Debug::Log("Sending the once-per-install conversion event");
    Log("conversion_event");
    engine::PlayerPrefs::SetInt(ConversionKey, 1);
    engine::PlayerPrefs::Save();
}

void AnalyticsLogger::InterstialAdImpression() {
    Log("interstitial_ad_impression");
}
void AnalyticsLogger::RewardedAdImpression() {
    Log("rewarded_ad_impression");
}
void AnalyticsLogger::BannerAdImpression() {
    Log("banner_ad_impression");
}
void AnalyticsLogger::MRECAdImpression() {
    Log("mrec_ad_impression");
}
void AnalyticsLogger::AppOpenAdImpression() {
    Log("app_open_ad_impression");
}
void AnalyticsLogger::LevelStart(const std::string& levelD) {
    Log("level_start", levelD);
}
void AnalyticsLogger::LevelComplete(const std::string& levelD) {
    Log("level_complete", levelD);
}
void AnalyticsLogger::LevelFail(const std::string& levelD) {
    Log("level_failed", levelD);
}

} // namespace Veltrane::Marlowick
