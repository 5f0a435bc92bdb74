// Starts the game in a virtual X display on a data folder whose save cannot be used, and checks
// the picture: the store opens on a new game and the red toast tells the player so, while a
// good save opens without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/Data/DataManager.h"
#include "game/Data/SaveSystem.h"
#include "support/GameWindow.h"
#include "support/StoreFixture.h"

namespace {

using namespace Veltrane::Marlowick;
using namespace testsupport;

// Scripted runs step 1/60 s a frame: at frame 100 the toast has faded in and still holds.
constexpr int Frames = 100;

// The toast's text is drawn in pure red.
std::size_t CountToastRed(const engine::Texture& image) {
    std::size_t n = 0;
    for (const engine::Color32& p : image.pixels()) n += p.r > 200 && p.g < 60 && p.b < 60;
    return n;
}

class SaveToastScreenshot : public WindowTest {
protected:
    // A run of the store on the data folder, with its report line just before the end.
    GameRun RunOn(const std::string& name) {
        GameRun run{.name = name, .dataDir = File(name), .frames = Frames};
        run.script.At(Frames - 1).Report();
        return run;
    }
};

TEST_F(SaveToastScreenshot, ASaveThatCannotBeLoadedShowsTheRedToastOverANewGame) {
    GameRun good = RunOn("good");
    GameRun spoilt = RunOn("spoilt");
    spoilt.expectNoErrors = false; // the save that cannot be loaded is reported as one
    {
        // Both saves made by the store itself; one then gets a refund past the money range.
        StoreFixture scene(good.dataDir);
        ASSERT_TRUE(scene.LoadStore());
        scene.Step(10);
        DataManager::Instance().SaveGameData();
        GameData game = *SaveSystem::LoadFile(scene.SavePath());
        game.PlayerMoney = engine::Decimal::MaxValue();
        game.PendingOrdersValue = engine::Decimal(1);
        std::filesystem::create_directories(spoilt.dataDir);
        SaveSystem::SaveFile(game, spoilt.dataDir / "GameData.dat");
    }
    if (!Play(spoilt)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    const std::shared_ptr<engine::Texture> shown = Picture(spoilt);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(spoilt.output.find("cannot be loaded"), std::string::npos) << spoilt.output;
    EXPECT_GT(CountToastRed(*shown), 300u) << "the red toast is on screen";
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(spoilt.dataDir))
        keptAside |= entry.path().filename().string().starts_with("GameData.dat.bad-");
    EXPECT_TRUE(keptAside);
    const std::optional<GameData> written = SaveSystem::LoadFile(spoilt.dataDir / "GameData.dat");
    ASSERT_TRUE(written) << "quitting saved the new game";
    EXPECT_EQ(written->PlayerMoney.ToString(), "2000");

    ASSERT_TRUE(Play(good));
    const std::shared_ptr<engine::Texture> quiet = Picture(good);
    ASSERT_NE(quiet, nullptr);
    EXPECT_LT(CountToastRed(*quiet), 50u) << "no toast over a good save";
}

} // namespace
