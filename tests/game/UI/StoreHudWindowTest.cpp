// The heads-up display in the real window, driven by mouse clicks played into it: every panel
// its buttons open closes again, the toast sits clear of the panel it is shown over, and the
// day summary's toggle and continue lead into the next morning or into the night.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/GameWindow.h"
#include "support/Pixels.h"
#include "support/StoreFixture.h"

using namespace engine;
using namespace testsupport;

namespace {

// A left click at window pixel (x, y), pressed on `frame` and released on the next.
WindowScript& Click(WindowScript& script, int frame, int x, int y) {
    const WindowScript::Point at{float(x), float(y)};
    return script.At(frame).Move(at).Click(at);
}

// The part of report `frame`'s line that tells the day and the panels.
std::string DayAt(const std::string& output, int frame) {
    const std::string line = ReportAt(output, frame);
    const std::size_t day = line.find(" day=");
    return day == std::string::npos ? "no report " + std::to_string(frame) : line.substr(day);
}

// Pixels darker than anything the lit store shows there: a panel's tinted glass.
std::size_t DarkPixels(const Texture& image, int left, int top, int right, int bottom) {
    std::size_t n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const Color32 p = PixelFromTop(image, x, y);
            n += p.r + p.g + p.b < 240 ? 1 : 0;
        }
    return n;
}

class StoreHudWindow : public WindowTest {};

// Window pixels at 1280 x 720 of the buttons, from the canvas's 1920 x 1080 layout.
constexpr int DeliveriesX = 100, DeliveriesY = 133;
constexpr int ShopX = 100, ShopY = 200;
constexpr int PanelCloseX = 640, PanelCloseY = 513; // the Close at the foot of either panel
constexpr int BoostX = 640, BoostY = 347;
constexpr int SettingsX = 1206, SettingsY = 177;

TEST_F(StoreHudWindow, EveryPanelTheButtonsOpenClosesAndTheToastStaysClearOfIt) {
    // The fader covers the first second; the clicks come after it.
    GameRun run{.name = "closed", .frames = 190};
    WindowScript& steps = run.script;
    Click(steps, 80, DeliveriesX, DeliveriesY).At(85).Report();
    Click(steps, 90, PanelCloseX, PanelCloseY).At(95).Report();
    Click(steps, 100, SettingsX, SettingsY).At(105).Report();
    Click(steps, 110, 60, 660).At(115).Report(); // the dimmed screen
    Click(steps, 120, ShopX, ShopY).At(125).Report();
    Click(steps, 130, BoostX, BoostY); // no premium money: a red toast
    steps.At(170).Screenshot(File("shop.png"));
    Click(steps, 180, PanelCloseX, PanelCloseY).At(185).Report();
    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    const std::shared_ptr<Texture> closed = Picture(run);
    ASSERT_NE(closed, nullptr);
    const std::string& out = run.output;
    EXPECT_NE(DayAt(out, 85).find("panels=Deliveries,"), std::string::npos) << DayAt(out, 85);
    EXPECT_TRUE(DayAt(out, 95).ends_with("panels=")) << DayAt(out, 95);
    EXPECT_NE(DayAt(out, 105).find("panels=Settings,"), std::string::npos) << DayAt(out, 105);
    EXPECT_EQ(DayAt(out, 115).find("Settings"), std::string::npos) << DayAt(out, 115);
    EXPECT_NE(DayAt(out, 125).find("panels=Shop,"), std::string::npos) << DayAt(out, 125);
    EXPECT_EQ(DayAt(out, 185).find("Shop"), std::string::npos) << DayAt(out, 185);

    const std::shared_ptr<Texture> shop = Picture("shop.png");
    ASSERT_NE(shop, nullptr);
    // The toast's red line at the top, the panel's white title under it, untouched by red.
    constexpr Color32 Red{255, 0, 0, 255}, White{255, 255, 255, 255};
    EXPECT_GT(CountNearIn(*shop, 280, 27, 1000, 80, Red, 60), 200u) << "the toast";
    EXPECT_GT(CountNearIn(*shop, 560, 169, 720, 216, White, 40), 150u) << "the Shop title";
    EXPECT_EQ(CountNearIn(*shop, 340, 160, 940, 225, Red, 60), 0u) << "nothing red on it";
    EXPECT_GT(DarkPixels(*shop, 360, 400, 920, 480), 30000u) << "the panel's dark glass";
    EXPECT_LT(DarkPixels(*closed, 360, 400, 920, 480), 12000u) << "closed again";
}

TEST_F(StoreHudWindow, TheSummarysContinueLeadsIntoTheMorningOrWithTheSkipOffIntoTheNight) {
    constexpr int ToggleX = 640, ToggleY = 460, ContinueX = 640, ContinueY = 547;
    // Two saves after closing time: the summary is up from the first frame.
    std::vector<GameRun> shots;
    for (const char* name : {"skip", "night"}) {
        shots.push_back({.name = name, .dataDir = File(name), .frames = 120});
        SaveStoreAt(shots.back().dataDir, 22, 30);
    }
    Click(shots[0].script.At(75).Report(), 80, ContinueX, ContinueY).At(100).Report();
    Click(shots[1].script.At(75).Report(), 80, ToggleX, ToggleY);
    Click(shots[1].script, 90, ContinueX, ContinueY).At(110).Report();
    if (!Play(shots)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    for (const GameRun& shot : shots) EXPECT_NE(Picture(shot), nullptr) << shot.name;

    const std::regex day(" day=(\\d+)");
    std::smatch before, after;
    const std::string atSummary = DayAt(shots[0].output, 75);
    const std::string morning = DayAt(shots[0].output, 100);
    EXPECT_NE(atSummary.find("clock=22:30 running=0 ended=1 panels=Summary,"), std::string::npos)
        << atSummary;
    EXPECT_NE(morning.find("clock=08:0"), std::string::npos) << morning;
    EXPECT_TRUE(morning.ends_with("running=1 ended=0 panels=")) << morning;
    ASSERT_TRUE(std::regex_search(atSummary, before, day));
    ASSERT_TRUE(std::regex_search(morning, after, day));
    EXPECT_EQ(std::stoi(after[1]), std::stoi(before[1]) + 1) << "the skipped night is a day";

    const std::string night = DayAt(shots[1].output, 110);
    EXPECT_NE(night.find("clock=22:30 running=1 ended=1 panels=SkipDialog,"), std::string::npos)
        << night;
}

} // namespace
