// Starts the game in a virtual X display, lets it open the store and checks the pixels of
// the screenshot it writes: by day on a new game, and at night from a save whose clock
// stands in the evening (the clock resumes from the saved minute).
#include <gtest/gtest.h>

#include "support/RunCommand.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Texture.h"
#include "game/Data/DataManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "tests/game/Scenes/StoreSceneFixture.h"

using namespace engine;

namespace {

using testsupport::InCi;
using testsupport::OnPath;
using testsupport::RunCommand;
using testsupport::RunResult;

// The game's log lines for errors start with "error:".
bool LogsAnError(const std::string& output) {
    return output.starts_with("error:") || output.find("\nerror:") != std::string::npos;
}

bool Near(Color32 p, Color32 target, int tolerance) {
    return std::abs(p.r - target.r) <= tolerance && std::abs(p.g - target.g) <= tolerance &&
           std::abs(p.b - target.b) <= tolerance;
}

std::size_t CountNear(const Texture& image, Color32 target, int tolerance) {
    std::size_t n = 0;
    for (const Color32& p : image.pixels()) n += Near(p, target, tolerance) ? 1 : 0;
    return n;
}

// Within the rows top..bottom (from the top of the picture) and columns left..right.
std::size_t CountNearIn(const Texture& image, int left, int top, int right, int bottom,
                        Color32 target, int tolerance) {
    std::size_t n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += Near(image.GetPixel(x, image.height() - 1 - y), target, tolerance) ? 1 : 0;
    return n;
}

// Colours the scene puts on screen, as the renderer draws them: the ceiling and the lamp
// panels are unlit, the sky is seen through the faint unlit window glass.
constexpr Color32 Ceiling{220, 216, 205, 255};
constexpr Color32 DaySkyThroughGlass{201, 225, 249, 255};
constexpr Color32 NightSkyThroughGlass{45, 54, 88, 255};
constexpr Color32 LampPanelOff{154, 154, 148, 255};
constexpr Color32 LampPanelGlowing{255, 255, 204, 255};
constexpr Color32 SunOfTheDayIcon{255, 219, 56, 255};

constexpr int Width = 1280;
constexpr int Height = 720;
// About two seconds at the store's 60 frames a second: the fader's opening second is over.
constexpr int Frames = 150;

class StoreScreenshot : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        fmt::format("marlowick-store-shot-{}-{}", ::getpid(),
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(folder); }
    // A failed picture is kept for a look.
    void TearDown() override {
        if (HasFailure())
            std::printf("the screenshots are kept in %s\n", folder.string().c_str());
        else
            std::filesystem::remove_all(folder);
    }

    // Runs the game on the data folder and loads its last frame; null (with the test
    // skipped or failed) when no picture came out.
    std::shared_ptr<Texture> Shoot(const std::filesystem::path& dataDir, const std::string& name) {
        if (!OnPath("xvfb-run") || !OnPath("Xvfb")) {
            if (InCi()) {
                skipped_ = true;
                skipReason_ = "(xvfb-run or Xvfb is not installed)";
                return nullptr;
            }
            ADD_FAILURE() << "xvfb-run and Xvfb are needed (scripts/setup installs them)";
            return nullptr;
        }
        const std::filesystem::path shot = folder / (name + ".png");
        const RunResult run = RunCommand(fmt::format(
            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 {}x{}x24' '{}' --scene Store "
            "--screenshot '{}' --frames {} --data-dir '{}' --assets '{}'",
            Width, Height, MARLOWICK_GAME_BINARY, shot.string(), Frames, dataDir.string(),
            AssetDatabase::DefaultRoot().string()));
        if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos &&
            InCi()) {
            skipped_ = true;
            skipReason_ = run.output;
            return nullptr;
        }
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(fmt::format("screenshot of frame {}", Frames)), std::string::npos)
            << run.output;
        EXPECT_FALSE(LogsAnError(run.output)) << run.output;
        std::string error;
        std::shared_ptr<Texture> image = Texture::Load(shot, error);
        EXPECT_NE(image, nullptr) << error;
        if (image) {
            EXPECT_EQ(image->width(), Width);
            EXPECT_EQ(image->height(), Height);
        }
        return image;
    }

    // The checks both times of day share: a real picture of the store, uncovered.
    void ExpectStore(const Texture& image) {
        std::set<std::uint32_t> colours;
        for (const Color32& p : image.pixels())
            colours.insert((std::uint32_t(p.r) >> 3) << 10 | (std::uint32_t(p.g) >> 3) << 5 |
                           (p.b >> 3));
        EXPECT_GT(colours.size(), 300u) << "a picture, not a blank or flat screen";
        // Texture rows run bottom-up: y = Height - 1 is the top of the picture.
        EXPECT_TRUE(Near(image.GetPixel(Width / 2, Height - 8), Ceiling, 4))
            << "the ceiling at the top, not the fader's black";
        const Color32 floor = image.GetPixel(Width / 2, 40);
        EXPECT_GT(floor.r, 120) << "the tiled floor at the bottom";
        EXPECT_GE(floor.r, floor.g);
        EXPECT_GE(floor.g, floor.b);
    }

    bool skipped_ = false;
    std::string skipReason_;
};

#ifndef MARLOWICK_GAME_BINARY
TEST_F(StoreScreenshot, NeedsTheGameBinary) {
    FAIL() << "MARLOWICK_GAME_BINARY is not defined; see tests/game/Scenes/screenshot.cmake";
}
#else

TEST_F(StoreScreenshot, ByDayTheStoreIsLitUnderABlueSkyWithTheLampsOff) {
    // An empty data folder: a new game, which opens at the opening hour.
    std::shared_ptr<Texture> image = Shoot(folder / "day", "day");
    if (skipped_) GTEST_SKIP() << "no virtual display could be started " << skipReason_;
    ASSERT_NE(image, nullptr);
    ExpectStore(*image);
    EXPECT_GT(CountNear(*image, DaySkyThroughGlass, 10), 20000u) << "the sky through the windows";
    EXPECT_LT(CountNear(*image, NightSkyThroughGlass, 12), 1000u);
    EXPECT_GT(CountNear(*image, LampPanelOff, 4), 2000u) << "the ceiling lamps, off";
    EXPECT_LT(CountNear(*image, LampPanelGlowing, 8), 1000u);
    // The middle of the day and night icon, at the top right: the drawn sun.
    EXPECT_TRUE(Near(image->GetPixel(1206, Height - 1 - 64), SunOfTheDayIcon, 24));
}

TEST_F(StoreScreenshot, AtNightTheSkyDarkensAndTheLampsGlow) {
    const std::filesystem::path night = folder / "night";
    {
        // The game's own save, written by the store with its clock moved to the evening:
        // the store is still open and the night hours have begun.
        scenetest::StoreSceneFixture scene(night);
        ASSERT_TRUE(scene.LoadStore());
        scene.harness.Step(10);
        Veltrane::Marlowick::TimeManager::Instance()->SetTime(20, 30);
        Veltrane::Marlowick::DataManager::Instance()->SaveGameData();
        ASSERT_TRUE(std::filesystem::exists(night / "GameData.dat"));
    }
    std::shared_ptr<Texture> image = Shoot(night, "night");
    if (skipped_) GTEST_SKIP() << "no virtual display could be started " << skipReason_;
    ASSERT_NE(image, nullptr);
    ExpectStore(*image);
    EXPECT_GT(CountNear(*image, NightSkyThroughGlass, 12), 20000u)
        << "the night sky through the windows";
    EXPECT_LT(CountNear(*image, DaySkyThroughGlass, 10), 1000u);
    EXPECT_GT(CountNear(*image, LampPanelGlowing, 8), 2000u) << "the ceiling lamps glow";
}

TEST_F(StoreScreenshot, AfterClosingTheDaySummaryShowsTheDaysFigures) {
    const std::filesystem::path evening = folder / "closed";
    {
        // A day saved after closing time: the store ends it on its first frame.
        scenetest::StoreSceneFixture scene(evening);
        ASSERT_TRUE(scene.LoadStore());
        scene.harness.Step(10);
        auto& data = *Veltrane::Marlowick::DataManager::Instance();
        data.SetPlayerMoney(*engine::Decimal::Parse("2225.5"));
        Veltrane::Marlowick::SummaryData day(engine::Decimal(2000));
        day.TotalCustomers = 12;
        day.TotalRevenues = *engine::Decimal::Parse("345.5");
        day.TotalSpending = engine::Decimal(120);
        data.Data().CurrentSummary = day;
        Veltrane::Marlowick::TimeManager::Instance()->SetTime(22, 30);
        data.SaveGameData();
    }
    std::shared_ptr<Texture> image = Shoot(evening, "summary");
    if (skipped_) GTEST_SKIP() << "no virtual display could be started " << skipReason_;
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

#endif

} // namespace
