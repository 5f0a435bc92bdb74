// The store's heads-up display reaching the ad network: its banner, the interstitial cycle
// and the rewarded delivery skip, in the shipped store scene, headless.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/AdsSystem.h"
#include "engine/ads/ScriptedAds.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "game/Ads/AdNetwork.h"
#include "game/Products/Product.h"
#include "game/Store/PC.h"
#include "game/UI/SkipDialog.h"
#include "game/UI/UIManager.h"
#include "support/StoreFixture.h"

namespace adstest {
namespace {

using namespace Veltrane::Marlowick;
using engine::AdFormat;

// Order matters in the constructor: the scripted ads are installed before AdNetwork is added, and
// initialization is completed before the store loads, so the store's display starts with a network
// that is ready.
class StoreAdsTest : public ::testing::Test {
protected:
    StoreAdsTest() {
        auto service = std::make_unique<engine::ScriptedAds>();
        ads = service.get();
        engine::AdsSystem::Of(scene.harness.world).SetAds(std::move(service));
        scene.harness.world.CreateObject("Ad Network")->AddComponent<AdNetwork>();
        ads->CompleteInitialization({});
        EXPECT_TRUE(scene.LoadStore());
        scene.harness.Step();
    }

    testsupport::StoreFixture scene;
    // Points into the service owned by the scene's world, so it is valid as long as the scene
    // lives.
    engine::ScriptedAds* ads = nullptr;
};

TEST_F(StoreAdsTest, TheStoreShowsOneBannerAtTheTopLeft) {
    const auto live = ads->LiveViews();
    // A second view left alive, or none, fails here before the first one is read.
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->position, engine::AdPosition::TopLeft);
    EXPECT_EQ(live[0]->size, engine::AdSize::Banner());
    EXPECT_EQ(live[0]->unitId, AdNetwork::Singleton()->NetworkBannerID);
}

TEST_F(StoreAdsTest, InterstitialsComeTwentySecondsInAndEveryHundredAndFiveAfter) {
    auto first = ads->Fill(AdFormat::Interstitial);
    // The steps add up: 19.8 s is just short of the 20 s mark and 20.2 s just past it.
    scene.harness.StepSeconds(19.8);
    EXPECT_FALSE(first->shown);
    scene.harness.StepSeconds(0.4);
    EXPECT_TRUE(first->shown);
    first->Close();
    auto second = ads->Fill(AdFormat::Interstitial);
    // Counted from the start, this is 124.8 s and the next step 125.2 s, either side of 20 + 105 =
    // 125.
    scene.harness.StepSeconds(104.6);
    EXPECT_FALSE(second->shown);
    scene.harness.StepSeconds(0.4);
    EXPECT_TRUE(second->shown);
}

// The computer and its queue are not in the store yet: the test adds a computer and gives the
// hub an order waiting for delivery, as the computer will.
TEST_F(StoreAdsTest, TheDeliverySkipPaysOnlyForAnAdWatchedToTheReward) {
    scene.harness.world.CreateObject("Computer")->AddComponent<PC>();
    UIManager& ui = UIManager::Instance();
    Product* order = engine::Resources::Load<Product>("Products/Bread");
    ASSERT_NE(order, nullptr);
    ui.UpdateSkipAmount(*order);
    ui.UpdateDeliveryTimer(90);
    ASSERT_NE(PC::TryInstance(), nullptr);
    struct Case {
        bool watched;
        bool skipped;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // Cleared for each case, so a skip left from an earlier round cannot pass for a new one.
        PC::Instance().SkipLoop = false;
        // The ad has to be filled before the press: no frame runs between the press and the check
        // that it is shown.
        auto rewarded = ads->Fill(AdFormat::Rewarded);
        ui.Skip_AdDeliveryButton->Press();
        ASSERT_TRUE(rewarded->shown);
        if (c.watched) rewarded->EarnReward();
        // Both cases close the ad and differ in the reward alone, so closing by itself must not
        // pay.
        rewarded->Close();
        scene.harness.Step(3);
        EXPECT_EQ(PC::Instance().SkipLoop, c.skipped) << c.watched;
    }
}

TEST_F(StoreAdsTest, TheNightSkipPaysThroughTheRewardedAd) {
    SkipDialog& dialog = *UIManager::Instance().SkipDialog();
    struct Case {
        bool watched;
        int skips;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        int skips = 0;
        // The callback stands for the night skip; counting its calls also catches a skip that is
        // paid twice.
        dialog.Show([&] { ++skips; });
        auto rewarded = ads->Fill(AdFormat::Rewarded);
        dialog.skipButton->Press();
        ASSERT_TRUE(rewarded->shown);
        if (c.watched) rewarded->EarnReward();
        rewarded->Close();
        scene.harness.Step(3);
        EXPECT_EQ(skips, c.skips) << c.watched;
        // An unwatched ad leaves the dialog open, so the next round calls Show on a dialog that is
        // still up.
        EXPECT_EQ(dialog.IsShown(), !c.watched);
    }
}

} // namespace
} // namespace adstest
