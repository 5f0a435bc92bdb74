// The heads-up display in the real window, driven by mouse clicks played into it: every panel
// its buttons open closes again, the toast sits clear of the panel it is shown over, and the
// day summary's toggle and continue lead into the next morning or into the night.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/Scenes/StoreWindowFixture.h"

using namespace engine;
using namespace storewindow;

namespace {

// A left click at window pixel (x, y): pressed on `frame`, released on the next.
std::string Click(int frame, int x, int y) {
    return fmt::format("{0} mouse move {2} {3}\n{0} mouse down left {2} {3}\n"
                       "{1} mouse up left {2} {3}\n",
                       frame, frame + 1, x, y);
}

// The part of report `frame`'s line that tells the day and the panels.
std::string DayAt(const std::string& output, int frame) {
    const std::regex line(fmt::format("report {}: .*( day=[^\\n]*)", frame));
    std::smatch m;
    return std::regex_search(output, m, line) ? m[1].str() : "no report " + std::to_string(frame);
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

class StoreHudWindow : public StoreWindowTest {
protected:
    std::string Script(const std::string& name, const std::string& steps) {
        const std::filesystem::path file = folder / (name + ".script");
        std::ofstream(file) << steps;
        return "--input-script '" + file.string() + "'";
    }
};

#ifdef MARLOWICK_GAME_BINARY

// Window pixels at 1280 x 720 of the buttons, from the canvas's 1920 x 1080 layout.
constexpr int DeliveriesX = 100, DeliveriesY = 133;
constexpr int ShopX = 100, ShopY = 200;
constexpr int PanelCloseX = 640, PanelCloseY = 513; // the Close at the foot of either panel
constexpr int BoostX = 640, BoostY = 347;
constexpr int SettingsX = 1206, SettingsY = 177;

TEST_F(StoreHudWindow, EveryPanelTheButtonsOpenClosesAndTheToastStaysClearOfIt) {
    // The fader covers the first second; the clicks come after it.
    const std::string steps = Click(80, DeliveriesX, DeliveriesY) + "85 report\n" +
                              Click(90, PanelCloseX, PanelCloseY) + "95 report\n" +
                              Click(100, SettingsX, SettingsY) + "105 report\n" +
                              Click(110, 60, 660) + "115 report\n" + // the dimmed screen
                              Click(120, ShopX, ShopY) + "125 report\n" +
                              Click(130, BoostX, BoostY) + // no premium money: a red toast
                              fmt::format("170 screenshot {}\n", (folder / "shop.png").string()) +
                              Click(180, PanelCloseX, PanelCloseY) + "185 report\n";
    std::shared_ptr<Texture> closed = Shoot(folder / "hud", "closed", 190, Script("panels", steps));
    if (skipped_) GTEST_SKIP() << "no virtual display could be started " << skipReason_;
    ASSERT_NE(closed, nullptr);
    const std::string& out = Output();
    EXPECT_NE(DayAt(out, 85).find("panels=Deliveries,"), std::string::npos) << DayAt(out, 85);
    EXPECT_TRUE(DayAt(out, 95).ends_with("panels=")) << DayAt(out, 95);
    EXPECT_NE(DayAt(out, 105).find("panels=Settings,"), std::string::npos) << DayAt(out, 105);
    EXPECT_EQ(DayAt(out, 115).find("Settings"), std::string::npos) << DayAt(out, 115);
    EXPECT_NE(DayAt(out, 125).find("panels=Shop,"), std::string::npos) << DayAt(out, 125);
    EXPECT_EQ(DayAt(out, 185).find("Shop"), std::string::npos) << DayAt(out, 185);

    std::string error;
    std::shared_ptr<Texture> shop = Texture::Load(folder / "shop.png", error);
    ASSERT_NE(shop, nullptr) << error;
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
    std::vector<Shot> shots;
    for (const char* name : {"skip", "night"}) {
        SaveStoreAt(folder / name, 22, 30);
        shots.push_back({folder / name, name, 120, "", {}});
    }
    shots[0].extra =
        Script("skip", "75 report\n" + Click(80, ContinueX, ContinueY) + "100 report\n");
    shots[1].extra = Script("night", "75 report\n" + Click(80, ToggleX, ToggleY) +
                                         Click(90, ContinueX, ContinueY) + "110 report\n");
    const std::vector<std::shared_ptr<Texture>> images = ShootAll(shots);
    if (skipped_) GTEST_SKIP() << "no virtual display could be started " << skipReason_;
    ASSERT_EQ(images.size(), 2u);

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

#endif

} // namespace
