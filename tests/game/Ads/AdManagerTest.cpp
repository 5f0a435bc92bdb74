// The ad facade: what reaches the ad component, what is refused on low memory, and the
// impression events it logs.
#include "game/Ads/AdManager.h"

#include "tests/game/Ads/AdsFixture.h"

namespace adstest {
namespace {

using AdManagerTest = AdsFixture;

// One row per facade call. A lambda without captures converts to the plain function pointer
// `send`, so a row can't hold a test's state. `refusedOnLowMemory` serves two tests: it marks the
// refusal on low memory and, without a component, the rows that must log nothing.
struct Request {
    const char* name;
    void (*send)();
    const char* event;
    bool refusedOnLowMemory;
};

const Request Requests[] = {
    {"interstitial", [] { AdManager::ShowInterstitial(); }, "interstitial_ad_impression", true},
    {"rewarded", [] { AdManager::ShowRewarded([] {}); }, "rewarded_ad_impression", true},
    {"banner", [] { AdManager::ShowBanner(AdManager::BannerPosition::TopLeft); },
     "banner_ad_impression", true},
    {"adaptive banner",
     [] { AdManager::ShowAdaptiveBanner(AdManager::AdaptiveBannerPosition::Top); },
     "banner_ad_impression", true},
    {"medium rectangle", [] { AdManager::ShowMREC(AdManager::MRECPosition::Top); },
     "mrec_ad_impression", false},
};

// Whether the request reached the component: a load (nothing was ready) or a view.
int Reached(const engine::ScriptedAds& ads) {
    // Destroyed views stay in `views`, so the sum still rises when the adaptive banner takes the
    // plain one's place.
    return int(ads.loads.size() + ads.views.size());
}

TEST_F(AdManagerTest, EveryForwardedRequestLogsItsImpressionEvenWithoutAReadyAd) {
    StartAnalytics();
    StartNetwork();
    for (const Request& r : Requests) {
        // Drops the start-up events on the first pass and the previous row's event later, so the
        // whole list can be compared.
        analytics->events.clear();
        const int before = Reached(*ads);
        r.send();
        EXPECT_GT(Reached(*ads), before) << r.name;
        EXPECT_EQ(analytics->events, std::vector<std::string>{r.event}) << r.name;
    }
}

TEST_F(AdManagerTest, CriticalMemoryRefusesAllButTheMediumRectangleWithoutEvents) {
    StartAnalytics();
    StartNetwork();
    MakeMemoryCritical();
    for (const Request& r : Requests) {
        analytics->events.clear();
        const int before = Reached(*ads);
        r.send();
        // Checked after each send, so the medium rectangle's row shows a request passing in the
        // critical state, not one made with memory to spare.
        EXPECT_EQ(MemoryChecker::memoryState(), MemoryChecker::MemoryState::Critical);
        if (r.refusedOnLowMemory) {
            EXPECT_EQ(Reached(*ads), before) << r.name;
            EXPECT_TRUE(analytics->events.empty()) << r.name;
        } else {
            EXPECT_GT(Reached(*ads), before) << r.name;
            EXPECT_EQ(analytics->events, std::vector<std::string>{r.event}) << r.name;
        }
    }
}

TEST_F(AdManagerTest, ARefusedRewardedAdStillReplacesTheActionButNeverPays) {
    StartNetwork();
    const auto rewarded = ads->Fill(AdFormat::Rewarded);
    int old = 0, refused = 0;
    network->SetReward([&] { ++old; });
    MakeMemoryCritical();
    // The loaded ad is not shown, yet this action has already taken the place of the first. The
    // notification below therefore pays the new one: `old` stays 0 and `refused` becomes 1.
    AdManager::ShowRewarded([&] { ++refused; });
    EXPECT_FALSE(rewarded->shown);
    network->GiveReward();
    harness.Step(2);
    EXPECT_EQ(old, 0) << "the action was replaced";
    EXPECT_EQ(refused, 1) << "only a network notification pays; none came for the refused ad";
}

TEST_F(AdManagerTest, AWatchedRewardedAdPaysItsAction) {
    StartNetwork();
    const auto rewarded = ads->Fill(AdFormat::Rewarded);
    int paid = 0;
    AdManager::ShowRewarded([&] { ++paid; });
    ASSERT_TRUE(rewarded->shown);
    rewarded->EarnReward();
    harness.Step(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdManagerTest, WithoutAnAdComponentNothingHappensButTheMediumRectanglesEvent) {
    StartAnalytics();
    for (const Request& r : Requests) {
        analytics->events.clear();
        r.send();
        EXPECT_EQ(Reached(*ads), 0) << r.name;
        // One equality covers both kinds of row: those marked true must leave the list empty, and
        // the medium rectangle, marked false, must have logged.
        EXPECT_EQ(analytics->events.empty(), r.refusedOnLowMemory) << r.name;
    }
    EXPECT_EQ(memory->sdkInt, 34);
    // The bridge offers 34 while the figures still hold -1, so no send has read them.
    EXPECT_EQ(MemoryChecker::figures().sdkVer, -1) << "memory is read only with a component";
}

TEST_F(AdManagerTest, HideCallsRemoveTheBannerAndHideTheMediumRectangle) {
    StartNetwork();
    AdManager::ShowBanner(AdManager::BannerPosition::TopLeft);
    AdManager::ShowMREC(AdManager::MRECPosition::TopLeft);
    AdManager::HideBanner();
    AdManager::HideMREC();
    // Views stand in the order they were made: 0 is the banner, 1 the medium rectangle, which
    // outlives its hide call.
    ASSERT_EQ(ads->views.size(), 2u);
    EXPECT_TRUE(ads->views[0]->destroyed);
    EXPECT_TRUE(ads->views[1]->hidden);
    EXPECT_FALSE(ads->views[1]->destroyed);
}

} // namespace
} // namespace adstest
