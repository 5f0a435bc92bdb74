// The hold button's repeats: first after 0.5 s, then sooner down to every 0.1 s; releasing,
// sliding off or hiding the button stops them.
#include <gtest/gtest.h>

#include "engine/platform/TestHarness.h"
#include "game/UI/HoldButton.h"

using namespace Veltrane::Marlowick;

namespace {

class HoldButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        button = h.world.CreateObject("Hold")->AddComponent<HoldButton>();
        button->onHold.AddListener([this] { ++repeats; });
        button->onClick.AddListener([this] { ++clicks; });
        h.Step();
    }

    engine::TestHarness h{0.01f};
    HoldButton* button = nullptr;
    int repeats = 0;
    int clicks = 0;
};

TEST_F(HoldButtonTest, RepeatsComeFasterTheLongerItIsHeld) {
    struct Case {
        double heldSeconds;
        int repeats;
    };
    // 0.5, 0.95, 1.35, 1.7, 2.0, 2.25, 2.45, 2.6, then every 0.1 s (each a frame late at
    // most, as a repeat waits for the frame that reaches its time).
    const Case cases[] = {{0.49, 0}, {0.55, 1}, {1.2, 2}, {2.1, 5}, {2.7, 8}, {3.05, 11}};
    for (const Case& c : cases) {
        repeats = 0;
        button->OnPointerDown({});
        h.StepSeconds(c.heldSeconds);
        button->OnPointerUp({});
        EXPECT_EQ(repeats, c.repeats) << c.heldSeconds;
        h.StepSeconds(1);
        EXPECT_EQ(repeats, c.repeats) << "released: no more";
    }
}

TEST_F(HoldButtonTest, AHeldTapRunsTheActionOnRepeatsAndOnTheClick) {
    button->OnPointerDown({});
    h.StepSeconds(1.2);
    button->OnPointerUp({});
    button->OnPointerClick({});
    EXPECT_EQ(repeats + clicks, 3);
}

TEST_F(HoldButtonTest, SlidingOffOrHidingStopsTheRepeats) {
    button->OnPointerDown({});
    h.StepSeconds(0.6);
    button->OnPointerExit({});
    h.StepSeconds(1);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(clicks, 0);

    button->OnPointerDown({});
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    h.StepSeconds(1);
    EXPECT_EQ(repeats, 1);
    EXPECT_FALSE(button->IsHolding());
}

} // namespace
