// Starts the game in a virtual X display, lets it open the store and checks the pixels of
// the screenshot it writes: by day on a new game, at night from a save whose clock stands in
// the evening (the clock resumes from the saved minute), the store's light through the day,
// and the day summary after closing.
#include <gtest/gtest.h>

#include <set>

#include "support/GameWindow.h"
#include "support/Pixels.h"
#include "support/StoreFixture.h"

using namespace engine;
using namespace testsupport;

namespace {

constexpr int Width = WindowWidth;
constexpr int Height = WindowHeight;

// Colours the scene puts on screen, as the renderer draws them: the ceiling and the lamp
// panels are unlit, the sky is seen through the faint unlit window glass.
constexpr Color32 Ceiling{220, 216, 205, 255};
constexpr Color32 DaySkyThroughGlass{201, 225, 249, 255};
constexpr Color32 NightSkyThroughGlass{45, 54, 88, 255};
constexpr Color32 LampPanelOff{154, 154, 148, 255};
constexpr Color32 LampPanelGlowing{255, 255, 204, 255};
constexpr Color32 SunOfTheDayIcon{255, 219, 56, 255};

// The checks every time of day shares: a real picture of the store, uncovered.
void ExpectStore(const Texture& image) {
    std::set<std::uint32_t> colours;
    for (const Color32& p : image.pixels())
        colours.insert((std::uint32_t(p.r) >> 3) << 10 | (std::uint32_t(p.g) >> 3) << 5 |
                       (p.b >> 3));
    EXPECT_GT(colours.size(), 300u) << "a picture, not a blank or flat screen";
    EXPECT_TRUE(Near(PixelFromTop(image, Width / 2, 7), Ceiling, 4))
        << "the ceiling at the top, not the fader's black";
    const Color32 floor = PixelFromTop(image, Width / 2, Height - 41);
    EXPECT_GT(floor.r, 120) << "the tiled floor at the bottom";
    EXPECT_GE(floor.r, floor.g);
    EXPECT_GE(floor.g, floor.b);
}

class StoreScreenshot : public WindowTest {};

TEST_F(StoreScreenshot, ByDayTheStoreIsLitUnderABlueSkyWithTheLampsOff) {
    // An empty data folder: a new game, which opens at the opening hour.
    GameRun run{.name = "day"};
    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    const std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
    ExpectStore(*image);
    EXPECT_GT(CountNear(*image, DaySkyThroughGlass, 10), 20000u) << "the sky through the windows";
    EXPECT_LT(CountNear(*image, NightSkyThroughGlass, 12), 1000u);
    EXPECT_GT(CountNear(*image, LampPanelOff, 4), 2000u) << "the ceiling lamps, off";
    EXPECT_LT(CountNear(*image, LampPanelGlowing, 8), 1000u);
    // The middle of the day and night icon, at the top right: the drawn sun.
    EXPECT_TRUE(Near(PixelFromTop(*image, 1206, 64), SunOfTheDayIcon, 24));
}

TEST_F(StoreScreenshot, AtNightTheSkyDarkensAndTheLampsGlow) {
    GameRun run{.name = "night", .dataDir = File("night")};
    // The store is still open and the night hours have begun.
    SaveStoreAt(run.dataDir, 20, 30);
    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    const std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
    ExpectStore(*image);
    EXPECT_GT(CountNear(*image, NightSkyThroughGlass, 12), 20000u)
        << "the night sky through the windows";
    EXPECT_LT(CountNear(*image, DaySkyThroughGlass, 10), 1000u);
    EXPECT_GT(CountNear(*image, LampPanelGlowing, 8), 2000u) << "the ceiling lamps glow";
}

TEST_F(StoreScreenshot, AfterClosingTheDaySummaryShowsTheDaysFigures) {
    GameRun run{.name = "summary", .dataDir = File("closed")};
    // A day saved after closing time: the store ends it on its first frame.
    SaveStoreAt(run.dataDir, 22, 30, [](Veltrane::Marlowick::DataManager& data) {
        data.SetPlayerMoney(*engine::Decimal::Parse("2225.5"));
        Veltrane::Marlowick::SummaryData day(engine::Decimal(2000));
        day.TotalCustomers = 12;
        day.TotalRevenues = *engine::Decimal::Parse("345.5");
        day.TotalSpending = engine::Decimal(120);
        data.Data().CurrentSummary = day;
    });
    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    const std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
    // The panel in the middle, the figures in its right half: the revenue line in green
    // under the two white ones, the spending line in red under it.
    constexpr Color32 Panel{25, 30, 35, 255};
    EXPECT_GT(CountNearIn(*image, 320, 360, 960, 420, Panel, 8), 20000u) << "the summary panel";
    constexpr Color32 Green{0, 255, 0, 255}, Red{255, 0, 0, 255}, White{255, 255, 255, 255};
    EXPECT_GT(CountNearIn(*image, 640, 195, 940, 252, White, 40), 300u) << "12 and $2,000.00";
    EXPECT_GT(CountNearIn(*image, 640, 258, 940, 286, Green, 60), 150u) << "+$345.50";
    EXPECT_GT(CountNearIn(*image, 640, 289, 940, 317, Red, 60), 150u) << "-$120.00";
    EXPECT_GT(CountNearIn(*image, 640, 320, 940, 348, White, 40), 150u) << "$2,225.50";
}

// Mean brightness (0..255) of the floor in front of the player, left of the shelves and
// clear of the joystick and the toast.
double FloorBrightness(const Texture& image) {
    double sum = 0;
    int n = 0;
    for (int y = 560; y < 715; y += 2)
        for (int x = 300; x < 560; x += 2) {
            const Color32 p = PixelFromTop(image, x, y);
            sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
            ++n;
        }
    return sum / n;
}

TEST_F(StoreScreenshot, TheStoreIsLitTheSameThroughTheDayAndItsLampsAddAtNight) {
    const int hours[] = {8, 12, 18, 21}; // 21:00 is in the night hours
    std::vector<GameRun> shots;
    for (const int hour : hours) {
        const std::string name = fmt::format("at{}", hour);
        shots.push_back({.name = name, .dataDir = File(name), .frames = 90});
        SaveStoreAt(shots.back().dataDir, hour, 0);
    }
    if (!Play(shots)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    double day = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const std::shared_ptr<Texture> image = Picture(shots[i]);
        ASSERT_NE(image, nullptr) << shots[i].name;
        const double floor = FloorBrightness(*image);
        std::printf("floor at %02d:00: %.1f\n", hours[i], floor);
        // Neither burnt white nor grey: the tiles keep their colour.
        EXPECT_GT(floor, 150) << shots[i].name;
        EXPECT_LT(floor, 225) << shots[i].name;
        if (hours[i] < 19) {
            if (day == 0) day = floor;
            EXPECT_NEAR(floor, day, 3) << shots[i].name << ", steady through the day";
        } else {
            EXPECT_GT(floor, day + 4) << "the lamps add to the light at night";
        }
    }
}

} // namespace
