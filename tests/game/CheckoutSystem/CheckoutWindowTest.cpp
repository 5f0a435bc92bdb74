// The checkout counter in the real window, driven by keys and clicks played into it: the
// player walks up to the counter, takes up work there (the view moves to the counter's
// camera with its monitor and the leave button) and leaves again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/GameWindow.h"
#include "tests/support/Pixels.h"
#include "tests/support/StoreFixture.h"

using namespace engine;
using namespace testsupport;

namespace {

// Script steps by absolute frame; each helper leaves the script on the frame after its events.
WindowScript& Click(WindowScript& s, int frame, int x, int y) {
    const WindowScript::Point at{float(x), float(y)};
    return s.At(frame).Move(at).Click(at);
}
// From the store's start: capture the mouse, walk up to the counter and face it.
int WalkToCounter(WindowScript& s) {
    Click(s, 80, WindowWidth / 2, WindowHeight / 2);
    s.Wait().Turn(-42, 0).Hold("W", 43);
    return s.Wait(2).Turn(33, 20).Frame() + 4;
}

class CheckoutWindow : public WindowTest {};

// The leave button at the foot of the screen and the counter's monitor in the working view,
// in window pixels from the canvas's layout and the counter camera's framing.
constexpr int LeaveX = 640, LeaveY = 640;
constexpr int MonitorLeft = 935, MonitorTop = 275, MonitorRight = 1235, MonitorBottom = 420;
const Color32 LeaveRed{179, 51, 51, 255};

TEST_F(CheckoutWindow, ThePlayerTakesUpWorkAtTheCounterAndLeavesItAgain) {
    GameRun run{.name = "left"};
    SaveStoreAt(DataDir(run), 8, 0);
    WindowScript& s = run.script;
    const int aiming = WalkToCounter(s);
    s.At(aiming).Report();
    const int working = s.At(aiming + 1).Hold("E", 2).Frame() + 40;
    s.At(working).Report().Screenshot(File("working.png"));
    const int left = Click(s, working + 2, LeaveX, LeaveY).Frame() + 20;
    s.At(left).Report();
    run.frames = left + 2;
    if (!Play(run)) GTEST_SKIP() << SkipReason();
    const auto image = Picture(run);
    ASSERT_NE(image, nullptr);

    const std::string& out = run.output;
    EXPECT_EQ(Field(ReportAt(out, aiming), "focus"), "CheckoutCounter") << ReportAt(out, aiming);
    EXPECT_EQ(Field(ReportAt(out, working), "player"), "Working") << ReportAt(out, working);
    EXPECT_EQ(Field(ReportAt(out, working), "counter"), "Standby") << ReportAt(out, working);
    EXPECT_EQ(Field(ReportAt(out, left), "player"), "Free") << ReportAt(out, left);

    const auto view = Picture("working.png");
    ASSERT_NE(view, nullptr);
    EXPECT_GT(CountNearIn(*view, 540, 615, 740, 665, LeaveRed, 30), 5000u)
        << "the leave button shows in the working view";
    // "Standby..." in light letters on the dark monitor, seen from the cashier's place.
    const std::size_t dark = CountNearIn(*view, MonitorLeft, MonitorTop, MonitorRight,
                                         MonitorBottom, {25, 25, 25, 255}, 25);
    const std::size_t letters = CountNearIn(*view, MonitorLeft, MonitorTop, MonitorRight,
                                            MonitorBottom, {235, 235, 235, 255}, 30);
    EXPECT_GT(dark, 15000u) << "the monitor faces the counter's camera";
    EXPECT_GT(letters, 40u) << "the monitor shows its text";

    EXPECT_LT(CountNearIn(*image, 540, 615, 740, 665, LeaveRed, 30), 500u)
        << "the leave button is gone once the player leaves";
}

} // namespace
