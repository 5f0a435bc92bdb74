// The analytics start-up and logger: the launch and once-per-install events, the impression
// and level events, and what is dropped before the service is ready.
#include <filesystem>
#include <unistd.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/Ads/AdManager.h"
#include "game/Ads/AdSettings.h"
#include "support/TempDir.h"
#include "tests/game/Ads/AdsFixture.h"

namespace adstest {
namespace {

using Events = std::vector<std::string>;
using AnalyticsTest = AdsFixture;

TEST_F(AnalyticsTest, AFirstInstallationSendsTheConversionOnceAndLaterStartsOnlyTheLaunch) {
    const testsupport::TempDir folder;
    const std::filesystem::path prefsFile = folder.Path() / "prefs.json";
    {
        engine::PreferencesStore prefs(prefsFile);
        // Must come before the start-up, which reads the conversion flag from the current store. A
        // fresh file has no flag, so both events are sent.
        engine::PlayerPrefs::SetStore(&prefs);
        StartAnalytics();
        EXPECT_EQ(analytics->events, (Events{"first_open", "conversion_event"}));
        // The local store dies at the end of this block, so the harness's store is put back first;
        // otherwise the preferences would point at a dead object.
        engine::PlayerPrefs::SetStore(&harness.prefs);
    }
    // The flag was committed when set: a run that never quit cleanly still has it.
    engine::PreferencesStore reread(prefsFile);
    // Reads the file into a separate store, so the flag found below came from disk and not from
    // the first store's memory.
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt(AnalyticsLogger::ConversionKey), 1);

    analytics->events.clear();
    engine::PlayerPrefs::SetStore(&reread);
    // A later start of the app: the logger's start-up runs again with the kept preferences.
    AnalyticsLogger::Instance().FirstOpen();
    EXPECT_EQ(analytics->events, Events{"first_open"});
    engine::PlayerPrefs::SetStore(&harness.prefs);
}

TEST_F(AnalyticsTest, TheStartUpSwitchesCollectionOnWithTheSettingsTimeout) {
    StartAnalytics();
    EXPECT_TRUE(analytics->collecting);
    EXPECT_EQ(analytics->sessionTimeout, AdSettings::Instance().analyticsSessionTimeoutSeconds);
    // Pins the settings value itself, 1800 seconds; the line above would pass with any value the
    // settings held.
    EXPECT_EQ(analytics->sessionTimeout, 30 * 60);
    EXPECT_TRUE(AnalyticsLogger::sdkReady());
}

TEST_F(AnalyticsTest, RequestsBeforeTheServiceIsReadyAreLostNotQueued) {
    StartNetwork();
    engine::GameObject* go = harness.world.CreateObject("Analytics");
    go->AddComponent<AnalyticsLogger>();
    go->AddComponent<AnalyticsStarter>();
    // The dependency check is still unanswered here. The answer comes after both requests, and the
    // final list holds just the two start-up events.
    AdManager::ShowInterstitial();
    AdManager::ShowBanner(AdManager::BannerPosition::TopLeft);
    analytics->Answer(engine::DependencyStatus::Available);
    EXPECT_EQ(analytics->events, (Events{"first_open", "conversion_event"}));
}

TEST_F(AnalyticsTest, AFailedDependencyCheckDropsEveryEventForTheRun) {
    StartAnalytics(engine::DependencyStatus::UnavailableOther);
    StartNetwork();
    AdManager::ShowInterstitial();
    // Tried after the impression, so both the facade's path and a direct call on the logger are
    // seen to drop their events.
    AnalyticsLogger::Instance().LevelStart("1");
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_FALSE(analytics->collecting);
    EXPECT_FALSE(AnalyticsLogger::sdkReady());
}

TEST_F(AnalyticsTest, LevelAndAppOpenEventsCarryTheirNamesAndIdParameter) {
    StartAnalytics();
    analytics->events.clear();
    AnalyticsLogger& logger = AnalyticsLogger::Instance();
    logger.LevelStart("7");
    logger.LevelComplete("7");
    logger.LevelFail("8");
    logger.AppOpenAdImpression();
    // The recorder writes an event as its name, then the parameter as ID=value. The app open
    // impression carries no parameter, so its name stands alone.
    EXPECT_EQ(analytics->events, (Events{"level_start ID=7", "level_complete ID=7",
                                         "level_failed ID=8", "app_open_ad_impression"}));
}

TEST_F(AnalyticsTest, ASecondLoggerRemovesItsWholeObject) {
    StartAnalytics();
    AnalyticsLogger* first = AnalyticsLogger::TryInstance();
    engine::GameObject* second = harness.world.CreateObject("Second Analytics");
    second->AddComponent<AnalyticsLogger>();
    // Already true without stepping a frame. Here the whole object goes, while a second ad
    // component removes only itself.
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(AnalyticsLogger::TryInstance(), first);
}

} // namespace
} // namespace adstest
