// The shipped store scene over one data folder, started and quit again and again as a player
// would: what it saves is what it finds at the next start, no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveSystem.h"
#include "game/Furnitures/Furniture.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "game/UI/Message.h"
#include "game/UI/UIManager.h"
#include "support/FileSizeLimit.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

using namespace Veltrane::Marlowick;

namespace {

// Sets what stands in the running scene beside what the save file lists. The defaulted equality
// compares all four numbers, so one check on a whole run catches a piece or box that was lost,
// doubled or left out of the file.
struct Counts {
    std::size_t furniture = 0, boxes = 0, savedFurniture = 0, savedBoxes = 0;
    bool operator==(const Counts&) const = default;
};

// Googletest finds this by argument-dependent lookup and uses it when a comparison of Counts
// fails; without it the failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.furniture << " pieces, " << c.boxes << " boxes; saved " << c.savedFurniture
               << " and " << c.savedBoxes;
}

// Binary mode keeps every byte as stored, so two reads can be compared exactly. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreSaveTest : public ::testing::Test {
protected:
    // Must stay declared before folder, which is initialised from it. Googletest builds a new
    // fixture for each test, so runs share saves within one test only.
    const testsupport::TempDir dir;
    const std::filesystem::path& folder = dir.Path();
};

// The first run moves a shelving unit and puts a box down; every run then quits.
Counts RunAndQuit(testsupport::StoreFixture& scene, bool firstRun) {
    EXPECT_TRUE(scene.LoadStore());
    scene.harness.Step(10);
    if (firstRun) {
        Furniture* unit = nullptr;
        for (Furniture* f : engine::FindObjectsOfType<Furniture>())
            if (f->gameObject().GetName() == "ShelvingUnit_1") unit = f;
        // ASSERT_NE works only in functions that return void, so a missing unit is recorded here
        // and the null pointer is kept from use by the if that follows.
        EXPECT_NE(unit, nullptr);
        if (unit)
            unit->transform().SetPosition(unit->transform().position() +
                                          engine::Vector3(0, 0, 0.25f));
        const Box* templ = engine::Resources::Load<Box>("Boxes/SmallBox");
        engine::GameObject* box =
            engine::Instantiate(templ->gameObject(), {0, 0.2f, 2}, engine::Quaternion::identity);
        box->SetName(templ->gameObject().GetName());
        box->GetComponent<Box>()->RestoreProducts(DataManager::Instance().ProductDB()[0], 2);
        scene.harness.Step(2);
    }
    // The live objects are counted before the quit is raised and the file is read after it, so the
    // two halves can be compared.
    Counts c;
    c.furniture = engine::FindObjectsOfType<Furniture>().size();
    c.boxes = engine::FindObjectsOfType<Box>().size();
    scene.harness.world.RaiseApplicationQuit();
    const std::optional<GameData> saved = SaveSystem::LoadFile(scene.DataDir() / "GameData.dat");
    EXPECT_TRUE(saved);
    // If the file did not load, both saved counts stay 0 and the callers' comparisons fail as
    // well.
    if (saved) {
        c.savedFurniture = saved->SavedFurnitures->Count();
        c.savedBoxes = saved->SavedBoxes->Count();
    }
    return c;
}

TEST_F(StoreSaveTest, RestartsKeepExactlyTheSavedFurnitureAndBoxes) {
    std::vector<Counts> runs;
    engine::Vector3 moved;
    for (int run = 0; run < 4; ++run) {
        testsupport::StoreFixture scene(folder);
        runs.push_back(RunAndQuit(scene, run == 0));
        // The quit was only raised as an event; the world lives until scene goes out of scope at
        // the end of this turn, so its furniture can still be searched.
        std::vector<engine::Vector3> units;
        for (Furniture* f : engine::FindObjectsOfType<Furniture>())
            if (f->gameObject().GetName().starts_with("ShelvingUnit"))
                units.push_back(f->transform().position());
        if (run == 0) {
            for (Furniture* f : engine::FindObjectsOfType<Furniture>())
                if (f->gameObject().GetName() == "ShelvingUnit_1")
                    moved = f->transform().position();
        } else {
            // Exactly one: 0 would mean the move was lost, 2 that the piece was restored twice.
            EXPECT_EQ(std::count(units.begin(), units.end(), moved), 1)
                << "the moved unit stands where it was saved, once, run " << run;
            // Taking off the 0.25 that the first run added gives the unit's place in the scene as
            // shipped. A unit found there would be standing beside its restored copy.
            EXPECT_EQ(std::count(units.begin(), units.end(), moved - engine::Vector3(0, 0, 0.25f)),
                      0)
                << "the scene's own unit was replaced, run " << run;
        }
    }
    // Keeps the comparisons below from passing on an empty store, where every count would agree at
    // 0.
    ASSERT_GE(runs[0].furniture, 12u);
    EXPECT_EQ(runs[0].boxes, 1u);
    for (const Counts& c : runs) {
        EXPECT_EQ(c.savedFurniture, runs[0].furniture);
        // Every run is held against the first, so slow growth shows too: with 12 pieces at first,
        // a store that restored its save on top of the scene would count 24 in the second run.
        EXPECT_EQ(c, runs[0]);
    }
}

// Mirrors what a hand-edited or older file may hold: no furniture or box list at all.
TEST_F(StoreSaveTest, ASaveWithoutListsKeepsTheSceneFurnitureInTheNextSave) {
    std::size_t scenePieces = 0;
    {
        testsupport::StoreFixture scene(folder);
        ASSERT_TRUE(scene.LoadStore());
        scene.harness.Step(10);
        // Counted in the untouched scene, this is the number both later runs must reach.
        scenePieces = engine::FindObjectsOfType<Furniture>().size();
        GameData bare;
        bare.Initialize();
        // Resetting leaves no list at all, which differs from a list with no entries: an empty one
        // would say that the player owns nothing.
        bare.SavedFurnitures.reset();
        bare.SavedBoxes.reset();
        SaveSystem::SaveFile(bare, folder / "GameData.dat");
    }
    // The first run opens the file without lists and must write the scene's pieces into it; the
    // second opens what the first wrote and must neither lose nor double them.
    for (int run = 0; run < 2; ++run) {
        testsupport::StoreFixture scene(folder);
        const Counts c = RunAndQuit(scene, false);
        EXPECT_EQ(c.furniture, scenePieces);
        EXPECT_EQ(c.savedFurniture, scenePieces) << "run " << run;
    }
}

TEST_F(StoreSaveTest, ASaveThatOverflowsOpensANewDayWithARedToast) {
    {
        // A store's own save, its balance then pushed to the top of the money range.
        testsupport::StoreFixture scene(folder);
        GameData spoilt;
        spoilt.Initialize();
        spoilt.PlayerMoney = engine::Decimal::MaxValue();
        // Each value is within range by itself. The balance already stands at the maximum, so the
        // sum of the two is what cannot be held.
        spoilt.UnpaidProductsValue = engine::Decimal(1);
        SaveSystem::SaveFile(spoilt, folder / "GameData.dat");
    }

    testsupport::StoreFixture scene(folder);
    ASSERT_TRUE(scene.LoadStore());
    scene.harness.Step(30);
    ASSERT_NE(DataManager::TryInstance(), nullptr);
    EXPECT_TRUE(DataManager::Instance().IsLoaded());
    // The starting balance of a new game, which shows that nothing of the spoilt balance was
    // carried over.
    EXPECT_EQ(DataManager::Instance().PlayerMoney().ToString(), "2000");
    EXPECT_TRUE(StoreManager::Instance().IsOpenTime());
    EXPECT_TRUE(StoreManager::Instance().IsSpawning()) << "the day started";
    const engine::Label* toast = UIManager::Instance().Message()->messageText();
    ASSERT_NE(toast, nullptr);
    // The colour tag is part of the label's text, so this checks the red as well as the wording.
    EXPECT_EQ(toast->text(), Message::ColorTag(Message::Red) +
                                 "Your saved game could not be read. A new game was started.");
}

TEST_F(StoreSaveTest, ASaveThatCannotBeWrittenKeepsTheLastOneAndSaysSo) {
    testsupport::StoreFixture scene(folder);
    ASSERT_TRUE(scene.LoadStore());
    scene.harness.Step(10);
    // Being paused makes the game save, which puts a good file in place for the failing save to
    // threaten.
    engine::Application::NotifyPause(true);
    const auto path = folder / "GameData.dat";
    const std::string before = ReadFile(path);
    // Makes the next save differ from the last one. With the balance unchanged, a save that did go
    // through could leave the same bytes and the comparison would prove nothing.
    DataManager::Instance().SetPlayerMoney(engine::Decimal(7));
    {
        // The limit is held by this object, so the block confines it to the second save.
        const testsupport::FileSizeLimit full(64);
        engine::Application::NotifyPause(true);
    }
    // Comparing whole contents also catches a file that was cut short or partly overwritten.
    EXPECT_EQ(ReadFile(path), before) << "the last save is kept";
    const engine::Label* toast = UIManager::Instance().Message()->messageText();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(),
              Message::ColorTag(Message::Red) + "The game could not be saved: the disk is full.");
}

} // namespace
