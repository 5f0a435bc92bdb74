// The checkout counter in the real window, driven by keys and clicks played into it: the
// player walks up to the counter, takes up work there (the view moves to the counter's
// camera with its monitor and the leave button) and leaves again.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "tests/game/Scenes/StoreWindowFixture.h"

using namespace engine;
using namespace storewindow;

namespace {

// An event script written by absolute frame; each helper returns the frame after its events.
class CounterScript {
public:
    int Click(int frame, int x, int y) {
        Add(frame, fmt::format("mouse move {} {}", x, y));
        Add(frame, fmt::format("mouse down left {} {}", x, y));
        Add(frame + 1, fmt::format("mouse up left {} {}", x, y));
        return frame + 2;
    }
    int Hold(int frame, const std::string& key, int frames) {
        Add(frame, "key down " + key);
        Add(frame + frames, "key up " + key);
        return frame + frames + 1;
    }
    // One degree of turn is five pixels of captured mouse motion; positive pitch looks down.
    int Turn(int frame, float yawDegrees, float pitchDegrees) {
        Add(frame, fmt::format("mouse look {} {}", yawDegrees * 5, pitchDegrees * 5));
        return frame + 1;
    }
    void Report(int frame) { Add(frame, "report"); }
    void Screenshot(int frame, const std::filesystem::path& file) {
        Add(frame, "screenshot " + file.string());
    }
    // From the store's start: capture the mouse, walk up to the counter and face it.
    int WalkToCounter() {
        int f = Click(80, Width / 2, Height / 2);
        f = Turn(f + 1, -42, 0);
        f = Hold(f, "W", 43);
        return Turn(f + 2, 33, 20) + 4;
    }

    const std::string& Text() const { return text_; }

private:
    void Add(int frame, const std::string& command) {
        text_ += fmt::format("{} {}\n", frame, command);
    }
    std::string text_;
};

// The line printed by the report of `frame`.
std::string ReportAt(const std::string& output, int frame) {
    const std::regex line(fmt::format("report {}: ([^\\n]*)", frame));
    std::smatch m;
    return std::regex_search(output, m, line) ? m[1].str() : "no report " + std::to_string(frame);
}

std::string Field(const std::string& report, const std::string& key) {
    const std::regex field("(?:^| )" + key + R"(=(\S+))");
    std::smatch m;
    return std::regex_search(report, m, field) ? std::string(m[1]) : std::string();
}

class CheckoutWindow : public StoreWindowTest {
protected:
    std::string Script(const std::string& name, const CounterScript& script) {
        const std::filesystem::path file = folder / (name + ".script");
        std::ofstream(file) << script.Text();
        return "--input-script '" + file.string() + "'";
    }
};

#ifdef MARLOWICK_GAME_BINARY

// The leave button at the foot of the screen and the counter's monitor in the working view,
// in window pixels from the canvas's layout and the counter camera's framing.
constexpr int LeaveX = 640, LeaveY = 640;
constexpr int MonitorLeft = 935, MonitorTop = 275, MonitorRight = 1235, MonitorBottom = 420;
const Color32 LeaveRed{179, 51, 51, 255};

TEST_F(CheckoutWindow, ThePlayerTakesUpWorkAtTheCounterAndLeavesItAgain) {
    SaveStoreAt(folder / "data", 8, 0);
    CounterScript s;
    const int aiming = s.WalkToCounter();
    s.Report(aiming);
    const int working = s.Hold(aiming + 1, "E", 2) + 40;
    s.Report(working);
    s.Screenshot(working, folder / "working.png");
    const int left = s.Click(working + 2, LeaveX, LeaveY) + 20;
    s.Report(left);
    const auto image = Shoot(folder / "data", "left", left + 2, Script("counter", s));
    if (skipped_) GTEST_SKIP() << skipReason_;
    ASSERT_NE(image, nullptr);

    const std::string& out = Output();
    EXPECT_EQ(Field(ReportAt(out, aiming), "focus"), "CheckoutCounter") << ReportAt(out, aiming);
    EXPECT_EQ(Field(ReportAt(out, working), "player"), "Working") << ReportAt(out, working);
    EXPECT_EQ(Field(ReportAt(out, working), "counter"), "Standby") << ReportAt(out, working);
    EXPECT_EQ(Field(ReportAt(out, left), "player"), "Free") << ReportAt(out, left);

    std::string error;
    const auto view = Texture::Load(folder / "working.png", error);
    ASSERT_NE(view, nullptr) << error;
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

#endif

} // namespace
