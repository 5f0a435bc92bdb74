// The ad test panel's buttons.
#include "game/Ads/AdsTest.h"

#include "tests/game/Ads/AdsFixture.h"

namespace adstest {
namespace {

class AdsTestPanel : public AdsFixture {
protected:
    // Each call makes a new object and panel, owned by the world, so a test calls this once and
    // keeps the reference.
    AdsTest& Panel() { return *harness.world.CreateObject("Ads Test")->AddComponent<AdsTest>(); }
};

TEST_F(AdsTestPanel, TheBannerChoiceReplacesTheBottomBannerByTheOtherKind) {
    StartNetwork();
    AdsTest& panel = Panel();
    struct Case {
        int index;
        engine::AdSize size;
    };
    // Going back to 0 at the end checks the switch in both directions; each pass must leave one
    // live view.
    const Case cases[] = {{0, engine::AdSize::Banner()},
                          {1, engine::AdSize::AnchoredAdaptive(1280)},
                          {0, engine::AdSize::Banner()}};
    for (const Case& c : cases) {
        panel.BannerChange(c.index);
        const auto live = ads->LiveViews();
        ASSERT_EQ(live.size(), 1u) << c.index;
        EXPECT_EQ(live[0]->position, engine::AdPosition::Bottom);
        EXPECT_EQ(live[0]->size, c.size) << c.index;
    }
    panel.BannerChange(2);
    // The count includes destroyed views: three valid choices made three, and index 2 adds none.
    EXPECT_EQ(ads->views.size(), 3u) << "other indices do nothing";
    // The last valid choice was 0, so the plain banner is live here, and this call removes that
    // one too.
    panel.DestroyAdaptiveBanner();
    EXPECT_TRUE(ads->LiveViews().empty());
}

TEST_F(AdsTestPanel, TheRewardedButtonWritesGetRewardOnlyForAnAdWatchedToTheReward) {
    StartNetwork();
    AdsTest& panel = Panel();
    // Empties the rewarded slot left by the start-up, so that the first press finds neither an ad
    // nor a load under way.
    ASSERT_TRUE(ads->Fail(AdFormat::Rewarded));
    panel.ShowRewarded();
    EXPECT_EQ(ads->Waiting(AdFormat::Rewarded), 1) << "no ad yet: only a load";
    const auto rewarded = ads->Fill(AdFormat::Rewarded);
    panel.ShowRewarded();
    rewarded->EarnReward();
    // The reward is paid in a later frame, not inside the notification, so the log is read after
    // stepping.
    harness.Step(2);
    EXPECT_TRUE(harness.log.Contains("Get Reward"));
}

TEST_F(AdsTestPanel, EveryOtherButtonReachesItsAdCall) {
    StartNetwork();
    AdsTest& panel = Panel();
    const auto interstitial = ads->Fill(AdFormat::Interstitial);
    panel.ShowInterstitial();
    EXPECT_TRUE(interstitial->shown);
    panel.ShowBanner();
    ASSERT_EQ(ads->LiveViews().size(), 1u);
    EXPECT_EQ(ads->LiveViews()[0]->position, engine::AdPosition::Top);
    panel.HideBanner();
    EXPECT_TRUE(ads->LiveViews().empty());
    panel.ShowMREC();
    // The newest view is last. The hidden banner is still in the list, so the medium rectangle is
    // not at index 0.
    EXPECT_EQ(ads->views.back()->position, engine::AdPosition::TopLeft);
    panel.HideMREC();
    EXPECT_TRUE(ads->views.back()->hidden);
    panel.AppOpen();
    // The load is left unanswered: this only proves that the button asks for one.
    EXPECT_EQ(ads->Waiting(AdFormat::AppOpen), 1);
}

TEST_F(AdsTestPanel, WithoutTheAdComponentTheButtonsDoNothing) {
    // The scripted network is installed but no ad component exists, so each call must return
    // quietly and leave both lists empty.
    AdsTest& panel = Panel();
    panel.ShowInterstitial();
    panel.ShowRewarded();
    panel.ShowBanner();
    panel.BannerChange(1);
    panel.ShowMREC();
    panel.AppOpen();
    panel.DestroyAdaptiveBanner();
    EXPECT_TRUE(ads->loads.empty());
    EXPECT_TRUE(ads->views.empty());
}

} // namespace
} // namespace adstest
