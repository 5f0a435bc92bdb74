// Starts the game in a virtual X display on a data folder whose save cannot be used, and checks
// the picture: the store opens on a new game and the red toast tells the player so, while a
// good save opens without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Texture.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveSystem.h"
#include "support/RunCommand.h"
#include "tests/game/Scenes/StoreSceneFixture.h"

namespace {

using namespace Veltrane::Marlowick;
using testsupport::InCi;
using testsupport::OnPath;
using testsupport::RunCommand;
using testsupport::RunResult;

constexpr int Width = 1280;
constexpr int Height = 720;
// Scripted runs step 1/60 s a frame: at frame 100 the toast has faded in and still holds.
constexpr int Frames = 100;

// The toast's text is drawn in pure red.
std::size_t CountToastRed(const engine::Texture& image) {
    std::size_t n = 0;
    for (const engine::Color32& p : image.pixels()) n += p.r > 200 && p.g < 60 && p.b < 60;
    return n;
}

class SaveToastScreenshot : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure())
            std::printf("the screenshots are kept in %s\n", folder.string().c_str());
        else
            std::filesystem::remove_all(folder);
    }

    // Null, with skipped_ set, when no virtual display can be had here.
    std::shared_ptr<engine::Texture> Shoot(const std::filesystem::path& dataDir,
                                           const std::string& name) {
        if (!OnPath("xvfb-run") || !OnPath("Xvfb")) {
            skipped_ = InCi();
            if (!skipped_) ADD_FAILURE() << "xvfb-run and Xvfb are needed (scripts/setup)";
            return nullptr;
        }
        const std::filesystem::path script = folder / (name + ".script");
        std::ofstream(script) << fmt::format("{} report\n", Frames - 1);
        const std::filesystem::path shot = folder / (name + ".png");
        const RunResult run = RunCommand(fmt::format(
            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 {}x{}x24' '{}' --scene Store "
            "--screenshot '{}' "
            "--frames {} --input-script '{}' --data-dir '{}' --assets '{}'",
            Width, Height, MARLOWICK_GAME_BINARY, shot.string(), Frames, script.string(),
            dataDir.string(), engine::AssetDatabase::DefaultRoot().string()));
        if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos &&
            InCi()) {
            skipped_ = true;
            return nullptr;
        }
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output = run.output;
        std::string error;
        std::shared_ptr<engine::Texture> image = engine::Texture::Load(shot, error);
        EXPECT_NE(image, nullptr) << error;
        return image;
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("marlowick-save-toast-{}", ::getpid());
    std::string output;
    bool skipped_ = false;
};

#ifdef MARLOWICK_GAME_BINARY
TEST_F(SaveToastScreenshot, ASaveThatCannotBeLoadedShowsTheRedToastOverANewGame) {
    const std::filesystem::path good = folder / "good";
    const std::filesystem::path spoilt = folder / "spoilt";
    {
        // Both saves made by the store itself; one then gets a refund past the money range.
        scenetest::StoreSceneFixture scene(good);
        ASSERT_TRUE(scene.LoadStore());
        scene.harness.Step(10);
        DataManager::Instance().SaveGameData();
        GameData game = *SaveSystem::LoadFile(good / "GameData.dat");
        game.PlayerMoney = engine::Decimal::MaxValue();
        game.PendingOrdersValue = engine::Decimal(1);
        std::filesystem::create_directories(spoilt);
        SaveSystem::SaveFile(game, spoilt / "GameData.dat");
    }
    const std::shared_ptr<engine::Texture> shown = Shoot(spoilt, "spoilt");
    if (skipped_) GTEST_SKIP() << "no virtual display could be started";
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(output.find("cannot be loaded"), std::string::npos) << output;
    EXPECT_GT(CountToastRed(*shown), 300u) << "the red toast is on screen";
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(spoilt))
        keptAside |= entry.path().filename().string().starts_with("GameData.dat.bad-");
    EXPECT_TRUE(keptAside);
    const std::optional<GameData> written = SaveSystem::LoadFile(spoilt / "GameData.dat");
    ASSERT_TRUE(written) << "quitting saved the new game";
    EXPECT_EQ(written->PlayerMoney.ToString(), "2000");

    const std::shared_ptr<engine::Texture> quiet = Shoot(good, "good");
    ASSERT_NE(quiet, nullptr);
    EXPECT_LT(CountToastRed(*quiet), 50u) << "no toast over a good save";
}
#endif

} // namespace
