// The ad component against a scripted network: what it keeps loaded, how it retries, how a
// reward reaches the game, and the banner views.
#include <thread>

#include "tests/game/Ads/AdsFixture.h"

namespace adstest {
namespace {

using AdNetworkTest = AdsFixture;

TEST_F(AdNetworkTest, StartsByLoadingOneInterstitialAndOneRewardedWithTheSettingsUnits) {
    StartNetwork();
    // Both loads are asked for without any show call, and their order is fixed: the checks below
    // index the interstitial as 0 and the rewarded ad as 1.
    ASSERT_EQ(ads->loads.size(), 2u);
    EXPECT_EQ(ads->loads[0].format, AdFormat::Interstitial);
    EXPECT_EQ(ads->loads[0].unitId, "house-app-pub-7301998154020614/1000000002");
    EXPECT_EQ(ads->loads[1].format, AdFormat::Rewarded);
    EXPECT_EQ(ads->loads[1].unitId, "house-app-pub-7301998154020614/1000000003");
    EXPECT_TRUE(ads->raiseOnMainThread);
    EXPECT_TRUE(harness.log.Contains("Adapter: HouseAds is initialized."));
}

TEST_F(AdNetworkTest, TheFirstInstanceWinsAndLivesAcrossScenes) {
    AdNetwork& first = StartNetwork();
    engine::GameObject* other = harness.world.CreateObject("Second");
    other->AddComponent<AdNetwork>();
    // A frame passes before the lookup, so the second component's removal has taken effect by
    // then.
    harness.Step();
    EXPECT_EQ(AdNetwork::Singleton(), &first);
    EXPECT_EQ(other->GetComponent<AdNetwork>(), nullptr) << "the second component removes itself";
    EXPECT_FALSE(other->IsDestroyed()) << "its object stays";
    EXPECT_EQ(first.gameObject().scene(), engine::World::DontDestroyOnLoadScene);
}

TEST_F(AdNetworkTest, AShownAdIsReplacedByANewLoadWhenItClosesOrFailsToShow) {
    AdNetwork& net = StartNetwork();
    const auto interstitial = ads->Fill(AdFormat::Interstitial);
    net.ShowNetworkInterstitialAd();
    EXPECT_TRUE(interstitial->shown);
    interstitial->Close();
    EXPECT_TRUE(interstitial->destroyed);
    // Closing alone asks for the successor; no frame or further show call is needed.
    EXPECT_EQ(ads->Waiting(AdFormat::Interstitial), 1);

    const auto next = ads->Fill(AdFormat::Interstitial);
    // This ad was never shown by the component. The failure notice by itself must start the next
    // load, or the slot would stay empty.
    next->FailToShow();
    EXPECT_EQ(ads->Waiting(AdFormat::Interstitial), 1);
}

TEST_F(AdNetworkTest, AFailedLoadIsRetriedLaterWithAGrowingDelayNeverAtOnce) {
    StartNetwork();
    // Each failure: nothing is asked for at once (no recursion), then one load after the wait.
    for (const double wait : {1.0, 2.0, 4.0, 8.0}) {
        // Fails the load that the previous pass left waiting; the first pass takes the one from
        // the start-up. The loop depends on each retry having produced exactly one load.
        ASSERT_TRUE(ads->Fail(AdFormat::Interstitial));
        EXPECT_EQ(ads->Waiting(AdFormat::Interstitial), 0) << wait;
        // The two steps bracket the delay by a tenth of a second. For a wait of 4 there is still
        // no load after 3.9 s, and there is one at 4.1 s.
        harness.StepSeconds(wait - 0.1);
        EXPECT_EQ(ads->Waiting(AdFormat::Interstitial), 0) << wait;
        harness.StepSeconds(0.2);
        EXPECT_EQ(ads->Waiting(AdFormat::Interstitial), 1) << wait;
    }
    EXPECT_TRUE(harness.log.ContainsError("interstitial ad failed to load an ad with error : "));
    // A success starts the count over.
    ads->Fill(AdFormat::Interstitial);
    // After four failures the delay had reached 8 s; one filled load brings it back to the first
    // step.
    EXPECT_DOUBLE_EQ(network->NextRetrySeconds(AdFormat::Interstitial), 1.0);
}

TEST_F(AdNetworkTest, ARewardedRequestWithoutALoadedAdOnlyStartsALoad) {
    AdNetwork& net = StartNetwork();
    int paid = 0;
    net.SetReward([&] { ++paid; });
    // Clears the start-up load, so the one counted below can only come from the show request. It
    // is there at once, without waiting out the retry delay.
    ASSERT_TRUE(ads->Fail(AdFormat::Rewarded));
    net.ShowNetworkRewardedAd();
    EXPECT_EQ(ads->Waiting(AdFormat::Rewarded), 1);
    harness.Step(10);
    EXPECT_EQ(paid, 0);
}

// Two notifications of one reward pay once when they come within a tenth of a second.
TEST_F(AdNetworkTest, RewardNotificationsAreDebounced) {
    struct Case {
        double gap;
        int payouts;
    };
    // Gaps on either side of the tenth of a second: at 0.05 s the second notification is swallowed
    // and `paid` is 1, at 0.2 s it counts and `paid` is 2.
    for (const Case c : {Case{0.05, 1}, Case{0.2, 2}}) {
        AdNetwork& net = StartNetwork();
        int paid = 0;
        net.SetReward([&] { ++paid; });
        net.GiveReward();
        harness.StepSeconds(c.gap);
        net.GiveReward();
        harness.StepSeconds(0.5);
        EXPECT_EQ(paid, c.payouts) << c.gap;
        // The first living instance wins, so without this the next pass's component would remove
        // itself and the returned reference would be of no use. The step after it lets the
        // destruction finish.
        engine::Destroy(&net.gameObject());
        harness.Step();
    }
}

TEST_F(AdNetworkTest, ARewardFromTheNetworksThreadIsPaidOnTheMainThreadInALaterFrame) {
    AdNetwork& net = StartNetwork();
    const auto rewarded = ads->Fill(AdFormat::Rewarded);
    std::thread::id paidOn;
    net.SetReward([&] { paidOn = std::this_thread::get_id(); });
    net.ShowNetworkRewardedAd();
    // The join makes the notification finish before `paidOn` is read. A payout made inside it
    // would already have stored the other thread's id; a default id means that nothing has run
    // yet.
    std::thread([&] { rewarded->EarnReward(); }).join();
    EXPECT_EQ(paidOn, std::thread::id()) << "not inside the notification";
    harness.Step();
    EXPECT_EQ(paidOn, std::this_thread::get_id());
}

// The network may tell of the reward after the ad has closed (and a new one is loading), or
// tell twice: the reward is paid exactly once.
TEST_F(AdNetworkTest, ARewardArrivingAfterTheAdClosedOrTwicePaysOnce) {
    AdNetwork& net = StartNetwork();
    const auto rewarded = ads->Fill(AdFormat::Rewarded);
    int paid = 0;
    net.SetReward([&] { ++paid; });
    net.ShowNetworkRewardedAd();
    // The close comes before the reward and already starts the next load, which is the one counted
    // at the end. The old ad's late notifications must still find their way to the action.
    rewarded->Close();
    rewarded->EarnReward();
    rewarded->EarnReward();
    // Half a second is well past the tenth in which notifications merge, so a second payout that
    // was merely delayed would be counted too.
    harness.StepSeconds(0.5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ads->Waiting(AdFormat::Rewarded), 1);
}

TEST_F(AdNetworkTest, SetRewardReplacesTheActionAndTheEventFormBecomesTheRewardItself) {
    AdNetwork& net = StartNetwork();
    int first = 0, second = 0;
    net.SetReward([&] { ++first; });
    net.SetReward([&] { ++second; });
    net.GiveReward();
    harness.StepSeconds(0.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    auto event = std::make_shared<engine::ActionEvent<>>();
    int fromEvent = 0;
    event->AddListener([&] { ++fromEvent; });
    // The shared event takes the place of `second`, just as an action would. The component keeps
    // this very object, so listeners on it are called by the next reward, and `second` stays at 1.
    net.SetReward(event);
    EXPECT_EQ(net.RewardEvent, event);
    net.GiveReward();
    harness.StepSeconds(0.2);
    EXPECT_EQ(fromEvent, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AdNetworkTest, BannersReplaceEachOtherWithOneView) {
    AdNetwork& net = StartNetwork();
    net.ShowNetworkBanner(AdManager::BannerPosition::TopLeft);
    net.ShowNetworkAdaptiveBanner(AdManager::AdaptiveBannerPosition::Bottom);
    auto live = ads->LiveViews();
    ASSERT_EQ(live.size(), 1u);
    // The adaptive size is built from a width of 1280, while the plain banner below has a fixed
    // size. Comparing sizes tells which kind of banner is live.
    EXPECT_EQ(live[0]->size, engine::AdSize::AnchoredAdaptive(1280));
    EXPECT_EQ(live[0]->position, engine::AdPosition::Bottom);
    net.ShowNetworkBanner(AdManager::BannerPosition::BottomRight);
    live = ads->LiveViews();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->size, engine::AdSize::Banner());
    EXPECT_EQ(live[0]->position, engine::AdPosition::BottomRight);
    EXPECT_EQ(live[0]->loads, 1);
    net.HideNetworkBanner();
    EXPECT_TRUE(ads->LiveViews().empty());
    // The pointer is cleared along with the view, so it is not left on a destroyed one.
    EXPECT_EQ(net.NetworkBannerAd, nullptr);
}

TEST_F(AdNetworkTest, TheMediumRectangleIsMadeOnceThenHiddenAndShown) {
    AdNetwork& net = StartNetwork();
    net.ShowNetworkMREC(AdManager::MRECPosition::TopLeft);
    net.HideNetworkMREC();
    net.ShowNetworkMREC(AdManager::MRECPosition::Bottom);
    ASSERT_EQ(ads->views.size(), 1u);
    EXPECT_EQ(ads->views[0]->size, engine::AdSize::MediumRectangle());
    // The position of the first call stays: the later request for Bottom only unhides the existing
    // view and neither moves nor reloads it.
    EXPECT_EQ(ads->views[0]->position, engine::AdPosition::TopLeft);
    EXPECT_EQ(ads->views[0]->loads, 1);
    EXPECT_FALSE(ads->views[0]->hidden);
}

TEST_F(AdNetworkTest, AnAppOpenAdShowsOnceLoadedAndAFailureIsOnlyLogged) {
    AdNetwork& net = StartNetwork();
    net.LoadNetworkAppOpenAd();
    // Filling the load is enough to show the ad; there is no separate show call for this format.
    const auto appOpen = ads->Fill(AdFormat::AppOpen);
    ASSERT_NE(appOpen, nullptr);
    EXPECT_TRUE(appOpen->shown);
    // A new request destroys the earlier ad at once, before the outcome of its own load is known.
    net.LoadNetworkAppOpenAd();
    EXPECT_TRUE(appOpen->destroyed);
    ASSERT_TRUE(ads->Fail(AdFormat::AppOpen));
    EXPECT_TRUE(harness.log.ContainsError("app open ad failed to load an ad with error : "));
    // Far longer than the retry delays of the interstitial, so a delayed retry would have shown
    // up.
    harness.StepSeconds(70);
    EXPECT_EQ(ads->Waiting(AdFormat::AppOpen), 0) << "no retry";
}

} // namespace
} // namespace adstest
