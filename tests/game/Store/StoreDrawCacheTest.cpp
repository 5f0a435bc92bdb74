// The shipped store with its HUD, played headless through a stretch that changes the widgets
// a lot: the lists the widget layer keeps between frames must draw exactly what a fresh build
// draws, on every frame.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/Store/ComputerScene.h"
#include "tests/support/DrawListMatch.h"

namespace computertest {
namespace {

class StoreDrawCacheTest : public ComputerScene {
protected:
    // Steps frame by frame; the first frame whose kept lists differ fails the test.
    void Play(double seconds, const char* phase) {
        const int count = int(seconds / scene.harness.FrameTime() + 0.5);
        engine::UiSystem& widgets = engine::UiSystem::Of(scene.harness.world);
        for (int i = 0; i < count && !failed; ++i) {
            Step();
            const engine::UiDrawList kept = testsupport::Joined(widgets.DrawLists());
            engine::UiDrawList fresh;
            widgets.BuildDrawList(fresh);
            ++frames;
            if (widgets.rebuiltCanvases() == 0) ++reused;
            if (ui->AdPanel && ui->AdPanel->activeInHierarchy()) adShown = true;
            failed = !testsupport::SameDrawList(kept, fresh);
            EXPECT_FALSE(failed) << phase << ", frame " << i << " of it";
        }
    }

    bool failed = false;
    bool adShown = false;
    int frames = 0;
    int reused = 0;
};

TEST_F(StoreDrawCacheTest, TheKeptListsDrawWhatAFreshBuildDrawsThroughAStretchOfPlay) {
    ASSERT_TRUE(player);
    Play(1, "the HUD with the day clock running");
    SetMoney("1234.56");
    Play(0.5, "the money changed");

    pc->Interact(*player);
    Play(2.8, "the computer loading, then its order screen");
    ASSERT_TRUE(monitor->gameObject().activeInHierarchy());
    Product& goods = BoxedProduct(12, 150);
    pc->AddToCart(goods, 2);
    pc->AddToCart(Piece(4000), 1);
    Play(0.5, "rows added to the cart");
    SetMoney("1");
    pc->Checkout();
    Play(1.5, "a refused checkout's toast fading");
    SetMoney("1000");
    pc->Checkout();
    ui->StackOrderUIFun();
    Play(2, "the delivery list counting down");
    pc->LeaveCounter();
    Play(0.5, "the order screen closed");
    ASSERT_FALSE(monitor->gameObject().activeSelf());

    Play(15, "the store until the first ad's countdown is over");
    EXPECT_TRUE(adShown) << "the ad countdown was not reached";
    // Some frames change nothing drawn, and those reuse every list.
    EXPECT_GT(reused, 0) << "of " << frames << " frames";
}

} // namespace
} // namespace computertest
