// What the data manager does when the saved game is not what it expects: a file that reads but
// cannot be loaded, lists missing from it, a start-up that fails, a save that cannot be
// written, and experience or levels at the ends of the int range.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/assets/Resources.h"
#include "game/Data/SaveSystem.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/Product.h"
#include "support/FileSizeLimit.h"
#include "support/MinimalScene.h"

using namespace Veltrane::Marlowick;
using engine::Decimal;

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds the copies by the prefix of their names; the order is whatever the folder iteration gives.
std::vector<std::filesystem::path> SetAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("GameData.dat.bad-"))
            out.push_back(entry.path());
    return out;
}

// Tests write a save file first and then call AddDataManager, which loads it during its start.
// What was restored, logged and left on disk is checked afterwards.
class DataManagerRecoveryTest : public ::testing::Test, public testsupport::MinimalScene {
protected:
    DataManagerRecoveryTest() : MinimalScene(testsupport::FixtureAssets()) {}

    // A save with a piece of furniture and a box, so a half-done load would leave them behind.
    GameData FurnishedGame() const {
        GameData game;
        game.Initialize();
        FurnitureData plant;
        plant.FurnitureID = 1;
        plant.Location = Location(7, 0, 7);
        game.SavedFurnitures->Add(plant);
        BoxData box;
        box.Name = "SmallBox";
        box.Location = Location(2, 0, 2);
        game.SavedBoxes->Add(box);
        return game;
    }

    // A piece the scene lays out before the data manager loads.
    engine::GameObject* ScenePiece() {
        const Furniture* plant = engine::Resources::LoadAll<Furniture>("Furnitures")[0];
        return engine::Instantiate(plant->gameObject(), {1, 0, 1}, engine::Quaternion::identity);
    }
};

TEST_F(DataManagerRecoveryTest, AGameThatCannotBeLoadedIsSetAsideForANewOne) {
    struct Case {
        const char* name;
        std::function<void(GameData&)> spoil;
    };
    // Decimal throws instead of wrapping or rounding at its upper end, so one unit more than this
    // is enough to make a load fail.
    const Decimal max = Decimal::MaxValue();
    const Case cases[] = {
        {"balance plus the pending orders overflows",
         [&](GameData& g) {
             g.PlayerMoney = max;
             g.PendingOrdersValue = Decimal(1);
         }},
        {"the second refund overflows after the first was paid",
         [&](GameData& g) {
             // The first refund fits, max - 10 + 5 = max - 5. The second would give max + 1, so
             // the failure comes when part of the work is already done.
             g.PlayerMoney = max - Decimal(10);
             g.PendingOrdersValue = Decimal(5);
             g.UnpaidProductsValue = Decimal(6);
         }},
        {"the day's revenue overflows",
         [&](GameData& g) {
             // From a balance of 0 the pending value fits exactly, so the money raises no overflow
             // and the revenue total is what fails.
             g.PlayerMoney = Decimal(0);
             g.PendingOrdersValue = max;
             g.CurrentSummary->TotalRevenues = max;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copies of the previous case, so that the count of one below belongs to this
        // case.
        for (const auto& old : SetAside(DataDir())) std::filesystem::remove(old);
        GameData saved = FurnishedGame();
        c.spoil(saved);
        SaveSystem::SaveFile(saved, SavePath());
        // Taken before the data manager starts, because the file at this path is later replaced by
        // the new game.
        const std::vector<char> bytes = ReadBytes(SavePath());
        // Placed before the load, as a scene would have it, to tell the scene's own furniture from
        // pieces made from the save.
        const engine::Handle<engine::GameObject> scenePiece = ScenePiece();

        DataManager& data = AddDataManager();
        EXPECT_TRUE(data.IsLoaded());
        EXPECT_EQ(data.PlayerMoney().ToString(), "2000") << "a new game";
        EXPECT_TRUE(data.Data().SavedFurnitures->IsEmpty());
        EXPECT_TRUE(harness.log.ContainsError("cannot be loaded"));
        EXPECT_TRUE(scenePiece) << "the scene keeps its own furniture";
        // The one piece is the scene's; a plant left over from the save would make it two.
        EXPECT_EQ(engine::FindObjectsOfType<Furniture>().size(), 1u) << "nothing half-restored";
        EXPECT_TRUE(engine::FindObjectsOfType<Box>().empty());
        const auto aside = SetAside(DataDir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes) << "the player's file is kept as it was";

        // Quitting saves the new game, not the spoilt one.
        harness.world.RaiseApplicationQuit();
        const std::optional<GameData> written = SaveSystem::LoadFile(SavePath());
        ASSERT_TRUE(written);
        EXPECT_EQ(written->PlayerMoney.ToString(), "2000");

        // Destroyed objects are cleared by the step below, so the next case starts with no manager
        // and no furniture.
        engine::Destroy(&data.gameObject());
        if (scenePiece) engine::Destroy(scenePiece.Get());
        harness.Step();
    }
}

TEST_F(DataManagerRecoveryTest, AbsentListsComeBackEmptyAndLaterSavesHoldTheFurniture) {
    {
        GameData saved = FurnishedGame();
        // Resetting takes the list out of the save altogether, which is different from saving an
        // empty one. The furniture list stays, with its one plant.
        saved.SavedBoxes.reset();
        saved.CustomPrices.reset();
        saved.LicensedProducts.reset();
        SaveSystem::SaveFile(saved, SavePath());
    }
    {
        DataManager& data = AddDataManager();
        ASSERT_TRUE(data.Data().SavedBoxes && data.Data().CustomPrices &&
                    data.Data().LicensedProducts);
        data.AddCustomProductPrice({7, 250});
        const Box* templ = engine::Resources::LoadAll<Box>("Boxes")[0];
        // The save had no box list, so this is the one box the next save can record.
        engine::Instantiate(templ->gameObject(), {0, 0.5f, 2}, engine::Quaternion::identity)
            ->SetName("SmallBox");
        harness.Step();
        data.SaveGameData();
        engine::Destroy(&data.gameObject());
        for (auto* f : engine::FindObjectsOfType<Furniture>()) engine::Destroy(&f->gameObject());
        for (auto* b : engine::FindObjectsOfType<Box>()) engine::Destroy(&b->gameObject());
        // Clears the world, so the checks below rest on the file alone.
        harness.Step();
    }
    const std::optional<GameData> written = SaveSystem::LoadFile(SavePath());
    ASSERT_TRUE(written);
    ASSERT_TRUE(written->SavedFurnitures && written->SavedBoxes && written->CustomPrices);
    EXPECT_EQ(written->SavedFurnitures->Count(), 1u);
    EXPECT_EQ(written->SavedBoxes->Count(), 1u);
    EXPECT_EQ(written->CustomPrices->Count(), 1u);
}

TEST_F(DataManagerRecoveryTest, WithoutAFurnitureListTheScenePiecesStayAndAreSaved) {
    {
        GameData saved = FurnishedGame();
        // An absent list says nothing about the furniture, so the pieces of the scene must stay.
        // The saved plant is dropped with the list, which leaves the scene's piece as the only
        // one.
        saved.SavedFurnitures.reset();
        SaveSystem::SaveFile(saved, SavePath());
    }
    ScenePiece();
    DataManager& data = AddDataManager();
    harness.Step();
    EXPECT_EQ(engine::FindObjectsOfType<Furniture>().size(), 1u);
    data.SaveGameData();
    EXPECT_EQ(SaveSystem::LoadFile(SavePath())->SavedFurnitures->Count(), 1u);
}

TEST_F(DataManagerRecoveryTest, AFailedStartNeverSavesOverTheFile) {
    SaveSystem::SaveFile(FurnishedGame(), SavePath());
    const std::vector<char> bytes = ReadBytes(SavePath());
    DataManager* data = nullptr;
    {
        // Any exception inside the start: here the catalogues have nowhere to come from.
        engine::AssetDatabase* current = &engine::AssetDatabase::Current();
        // Null just while the data manager starts. The database is put back at once, because the
        // rest of the test runs with it.
        engine::AssetDatabase::SetCurrent(nullptr);
        data = &AddDataManager();
        engine::AssetDatabase::SetCurrent(current);
    }
    EXPECT_FALSE(data->IsLoaded());
    EXPECT_TRUE(harness.log.ContainsError("cannot be loaded"));
    EXPECT_EQ(engine::Application::exitCode(), 1) << "the run ends failed";
    // Three ways to a save are tried in turn: pausing, quitting and a direct call. After the
    // failed start none of them may touch the file, since the manager holds no loaded game to
    // write.
    engine::Application::NotifyPause(true);
    harness.world.RaiseApplicationQuit();
    data->SaveGameData();
    EXPECT_EQ(ReadBytes(SavePath()), bytes);
    // The failure lay in the start and not in the file, so the file is not set aside either.
    EXPECT_TRUE(SetAside(DataDir()).empty());
}

TEST_F(DataManagerRecoveryTest, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
    DataManager& data = AddDataManager();
    data.SaveGameData();
    const std::vector<char> bytes = ReadBytes(SavePath());
    // Differs from the balance already on disk, so the file shows which of the saves reached it.
    data.SetPlayerMoney(Decimal(5));
    {
        // Holds for this block: the save fails part way through writing, which must not damage the
        // file that is already there.
        const testsupport::FileSizeLimit full(64);
        data.SaveGameData();
    }
    EXPECT_TRUE(harness.log.ContainsError("could not be saved"));
    EXPECT_EQ(ReadBytes(SavePath()), bytes);

    // The folder is gone, and a file stands in its place.
    std::filesystem::remove_all(DataDir());
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // save is tried.
    std::ofstream(DataDir()) << "not a folder";
    // Without this the message from the first failure would satisfy the next check.
    harness.log.Clear();
    data.SaveGameData();
    EXPECT_TRUE(harness.log.ContainsError("could not be saved"));
    std::filesystem::remove(DataDir());
    // Now neither the folder nor a file is there, so the save has to create the folder again. The
    // balance of 5 shows that the failed attempts did not lose the change.
    data.SaveGameData();
    EXPECT_EQ(SaveSystem::LoadFile(SavePath())->PlayerMoney.ToString(), "5");
}

// Puts level and experience straight into the game data, past the checks of normal play, and then
// adds an amount. In 32 bits, INT32_MAX - 3 plus INT32_MAX would wrap to -5, which the checks
// below would catch.
TEST_F(DataManagerRecoveryTest, ExperienceAndLevelsStayWithinTheIntRange) {
    DataManager& data = AddDataManager();
    GameData& g = data.Data();
    struct Case {
        std::int32_t level, experience, amount;
        std::int32_t wantLevel; // 0: only checked not to fall
    };
    const Case cases[] = {
        {1, INT32_MAX, 1, 0},                   // a saved experience at the top, plus one
        {1, INT32_MAX - 3, INT32_MAX, 0},       // two large amounts
        {1, INT32_MIN, -1, 1},                  // the bottom, minus one
        {INT32_MAX, INT32_MAX, 100, INT32_MAX}, // the highest level takes no more
        {INT32_MIN, 0, 10, 0},                  // a negative saved level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.experience << " " << c.amount);
        g.CurrentLevel = c.level;
        g.CurrentExperience = c.experience;
        data.AddExperience(c.amount);
        // Where the exact level depends on the experience curve, the table holds 0 and the looser
        // check below does the work.
        if (c.wantLevel) {
            EXPECT_EQ(g.CurrentLevel, c.wantLevel);
        }
        EXPECT_GE(g.CurrentLevel, c.level);
        // A negative start or amount may rightly leave the experience below zero, so those rows
        // are left out.
        if (c.experience >= 0 && c.amount >= 0) {
            EXPECT_GE(g.CurrentExperience, 0) << "no wrap";
        }
        // At least 1, so that a level costs something and levelling up cannot go on without using
        // up experience.
        EXPECT_GE(data.CalculateExperienceForNextLevel(), 1);
    }
    g.CurrentLevel = 400; // far past where the curve leaves the int range
    // Past the range the requirement stays at the largest int instead of wrapping to a small or
    // negative one.
    EXPECT_EQ(data.CalculateExperienceForNextLevel(), INT32_MAX);
}

} // namespace
