// The house ad network, headless: where its notifications arrive, its full-screen ads with
// their countdown and close button, and its banner views on the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/ads/AdsSystem.h"
#include "engine/ads/HouseAdScreen.h"
#include "engine/ads/HouseAds.h"
#include "engine/ads/HouseBannerView.h"
#include "engine/ads/HouseFullScreenAd.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// Sixteen digits, a slash and ten digits after the prefix, the form that IsHouseUnitId accepts.
constexpr const char* Unit = "house-app-pub-1234567890123456/1234567890";

// The house network in a headless world. The world's AdsSystem owns the service, and the fixture
// keeps a plain pointer to it for the tests to call. Answers can come from another thread or
// through the dispatcher, so the tests wait for them with Await.
class HouseAdsTest : public ::testing::Test {
protected:
    HouseAdsTest() {
        auto service = std::make_unique<HouseAds>(HouseAdTiming{0.01, 1.0});
        ads = service.get();
        AdsSystem::Of(harness.world).SetAds(std::move(service));
        UiSystem::Of(harness.world);
    }

    // Steps frames (the dispatcher runs once a frame) until the predicate holds.
    bool Await(const std::function<bool()>& done) {
        // Up to 500 rounds, each sleeping 2 ms of real time for the network's thread and stepping
        // 0.02 s of game time, so a wait gives up after 10 game seconds.
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness.Step();
        }
        // Asked once more, because the last step may have been the one that made it true.
        return done();
    }

    std::shared_ptr<HouseFullScreenAd> LoadOnMain(AdFormat format) {
        // Stays on for the rest of the test, so later notifications of the ad arrive inside
        // harness.Step and can change plain ints without locking.
        ads->SetRaiseAdEventsOnMainThread(true);
        std::shared_ptr<FullScreenAd> loaded;
        // The callback writes to a local, so the function waits for it before returning. A failed
        // load leaves the pointer null, and the cast then gives null too.
        ads->Load(format, Unit,
                  [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { loaded = ad; });
        EXPECT_TRUE(Await([&] { return loaded != nullptr; }));
        return std::dynamic_pointer_cast<HouseFullScreenAd>(loaded);
    }

    // Declared first because the input is built on its world; members are destroyed in reverse, so
    // the world goes last.
    TestHarness harness{0.02f};
    ScriptedInput input{harness.world};
    HouseAds* ads = nullptr;
};

TEST_F(HouseAdsTest, NotificationsComeFromTheNetworksThreadUnlessAskedForOnTheMainThread) {
    for (const bool onMain : {false, true}) {
        ads->SetRaiseAdEventsOnMainThread(onMain);
        std::atomic<bool> done = false;
        std::thread::id from;
        ads->Load(AdFormat::Interstitial, Unit, [&](auto ad, auto error) {
            // Written before done is set: the atomic store makes it visible to the main thread,
            // which reads it once the wait is over.
            from = std::this_thread::get_id();
            EXPECT_NE(ad, nullptr);
            EXPECT_FALSE(error.has_value());
            done = true;
        });
        ASSERT_TRUE(Await([&] { return done.load(); }));
        EXPECT_EQ(from == std::this_thread::get_id(), onMain);
    }
}

TEST_F(HouseAdsTest, AnUnknownUnitFailsToLoad) {
    ads->SetRaiseAdEventsOnMainThread(true);
    std::optional<AdError> failure;
    ads->Load(AdFormat::Rewarded, "ca-123/456", [&](auto ad, auto error) {
        EXPECT_EQ(ad, nullptr);
        failure = error;
    });
    ASSERT_TRUE(Await([&] { return failure.has_value(); }));
    EXPECT_NE(failure->message.find("Invalid ad unit id"), std::string::npos);
}

TEST_F(HouseAdsTest, ARewardedAdPaysWhenItsCountdownEndsAndOnlyThenCanBeClosed) {
    const auto ad = LoadOnMain(AdFormat::Rewarded);
    ASSERT_NE(ad, nullptr);
    int rewards = 0, closes = 0;
    ad->OnAdFullScreenContentClosed = [&] { ++closes; };
    ad->Show([&] { ++rewards; });
    EXPECT_FALSE(ad->CanShowAd());
    HouseAdScreen* screen = ad->screen();
    ASSERT_NE(screen, nullptr);
    // 25 frames of 0.02 s, short of the countdown's end, so neither the reward nor the close
    // button may have come yet.
    harness.StepSeconds(0.5);
    EXPECT_FALSE(screen->closeButtonShown());
    EXPECT_EQ(rewards, 0);
    ASSERT_TRUE(Await([&] { return rewards == 1; }));
    EXPECT_TRUE(screen->closeButtonShown());
    screen->Close();
    ASSERT_TRUE(Await([&] { return closes == 1; }));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ad->screen(), nullptr);
}

TEST_F(HouseAdsTest, TheBackKeyClosesARewardedAdEarlyWithoutAReward) {
    const auto ad = LoadOnMain(AdFormat::Rewarded);
    int rewards = 0, closes = 0;
    ad->OnAdFullScreenContentClosed = [&] { ++closes; };
    ad->Show([&] { ++rewards; });
    harness.StepSeconds(0.3);
    input.PressKey(KeyCode::Escape);
    harness.Step();
    input.ReleaseKey(KeyCode::Escape);
    ASSERT_TRUE(Await([&] { return closes == 1; }));
    // The ad was closed about 0.3 s in. Another 1.5 s carries the time past where the countdown
    // would have ended, so a late reward would show up here.
    harness.StepSeconds(1.5);
    EXPECT_EQ(rewards, 0);
}

TEST_F(HouseAdsTest, AnAdShownTwiceFailsTheSecondTime) {
    const auto ad = LoadOnMain(AdFormat::Interstitial);
    int failures = 0;
    ad->OnAdFullScreenContentFailed = [&](const AdError&) { ++failures; };
    ad->Show();
    EXPECT_TRUE(ad->screen()->closeButtonShown()) << "an interstitial may be closed at once";
    ad->Show();
    ASSERT_TRUE(Await([&] { return failures == 1; }));
}

TEST_F(HouseAdsTest, BannerViewsSitAtTheirScreenPositionsOnceLoaded) {
    ads->SetRaiseAdEventsOnMainThread(true);
    struct Case {
        AdPosition position;
        AdSize size;
        Vector2 corner; // the view's bottom-left on a 1280 x 720 screen
    };
    // A banner is 320 x 50 and a medium rectangle 300 x 250, with y counted from the bottom. Top
    // left gives y = 720 - 50 = 670, bottom gives x = (1280 - 320) / 2 = 480, and top right gives
    // x = 1280 - 300 = 980 and y = 720 - 250 = 470.
    const Case cases[] = {
        {AdPosition::TopLeft, AdSize::Banner(), {0, 670}},
        {AdPosition::Bottom, AdSize::Banner(), {480, 0}},
        {AdPosition::TopRight, AdSize::MediumRectangle(), {980, 470}},
    };
    for (const Case& c : cases) {
        const auto view = std::dynamic_pointer_cast<HouseBannerView>(
            ads->CreateBannerView(Unit, c.size, c.position));
        bool loaded = false;
        view->OnBannerAdLoaded = [&] { loaded = true; };
        view->LoadAd();
        ASSERT_TRUE(Await([&] { return loaded; }));
        ASSERT_NE(view->view(), nullptr);
        const Rect rect = view->view()->GetComponent<RectTransform>()->GetWorldRect();
        EXPECT_EQ(rect.position(), c.corner);
        EXPECT_EQ(rect.size(), Vector2(float(c.size.width), float(c.size.height)));
        view->Hide();
        EXPECT_FALSE(view->view()->activeSelf());
        view->Destroy();
        // One frame lets the destruction take effect before the view is looked for.
        harness.Step();
        EXPECT_EQ(view->view(), nullptr);
    }
}

TEST_F(HouseAdsTest, ADestroyedBannerNeverAppears) {
    const auto view = std::dynamic_pointer_cast<HouseBannerView>(
        ads->CreateBannerView(Unit, AdSize::Banner(), AdPosition::Top));
    view->LoadAd();
    // Destroyed with no frame stepped since the load began; the time stepped next lets a late
    // answer arrive, and it must not create a view.
    view->Destroy();
    harness.StepSeconds(0.3);
    EXPECT_EQ(view->view(), nullptr);
}

TEST(HouseUnitId, HasTheNetworksForm) {
    struct Case {
        const char* id;
        bool valid;
    };
    const Case cases[] = {
        {"house-app-pub-1234567890123456/1234567890", true},
        {"house-app-pub-123456789012345/1234567890", false},
        {"house-app-pub-1234567890123456-1234567890", false},
        {"house-app-pub-1234567890123456/12345678x0", false},
        {"other-app-pub-1234567890123456/1234567890", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHouseUnitId(c.id), c.valid) << c.id;
}

} // namespace
