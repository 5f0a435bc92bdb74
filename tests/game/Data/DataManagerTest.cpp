#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "game/Data/SaveSystem.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "support/MinimalScene.h"

using namespace Veltrane::Marlowick;
using engine::Decimal;

namespace {

Decimal D(const char* text) {
    return *Decimal::Parse(text);
}

class DataManagerTest : public ::testing::Test, public testsupport::MinimalScene {
protected:
    DataManagerTest() : MinimalScene(testsupport::FixtureAssets()) {}
};

TEST_F(DataManagerTest, ANewGameGrantsOnlyTheDefaultLicences) {
    DataManager& data = AddDataManager();
    ASSERT_TRUE(data.IsLoaded());
    const GameData& g = data.Data();
    EXPECT_EQ(g.StoreName, std::optional<std::string>("RAREDAZ AVAV"));
    EXPECT_EQ(g.PlayerMoney.ToString(), "2000");
    EXPECT_EQ(g.CurrentSummary->PreviousBalance.ToString(), "2000");
    EXPECT_EQ(g.CurrentLevel, 1);
    EXPECT_EQ(g.CurrentExperience, 0);
    EXPECT_EQ(g.TotalDays, 1);
    EXPECT_EQ(g.TotalMinutes, 8 * 60 + 30);
    EXPECT_EQ(g.CurrentMission, MissionData(1));
    EXPECT_TRUE(g.SavedFurnitures->IsEmpty());
    EXPECT_EQ(g.LicensedProducts->Elements(), (std::vector<std::int32_t>{7, 3}));
    EXPECT_TRUE(data.LicenseDB()[0]->IsPurchased() || data.LicenseDB()[1]->IsPurchased());
}

TEST_F(DataManagerTest, CataloguesAreSortedByIdAndLookedUp) {
    DataManager& data = AddDataManager();
    ASSERT_EQ(data.ProductDB().size(), 3u);
    EXPECT_EQ(data.ProductDB()[0]->ProductID(), 3);
    EXPECT_EQ(data.ProductDB()[2]->ProductID(), 9);
    EXPECT_EQ(data.GetProductById(7)->Name(), "Soup");
    EXPECT_EQ(data.GetProductById(8), nullptr);
    ASSERT_EQ(data.FurnitureDB().size(), 2u);
    EXPECT_EQ(data.FurnitureDB()[0]->FurnitureID(), 1);
    EXPECT_EQ(data.GetFurnitureById(2)->Name(), "Wall Shelves");
}

TEST_F(DataManagerTest, TheMoneySetterBooksRisesAndFallsSeparately) {
    DataManager& data = AddDataManager();
    std::vector<std::string> seen;
    data.OnMoneyChanged.Subscribe([&](Decimal v) { seen.push_back(v.ToString()); });
    data.SetPlayerMoney(data.PlayerMoney() - Decimal(300));
    data.SetPlayerMoney(data.PlayerMoney() + Decimal(120));
    data.SetPlayerMoney(data.PlayerMoney()); // the same balance: an event, no booking
    EXPECT_EQ(seen, (std::vector<std::string>{"1700", "1820", "1820"}));
    EXPECT_EQ(data.Data().CurrentSummary->TotalSpending.ToString(), "300");
    EXPECT_EQ(data.Data().CurrentSummary->TotalRevenues.ToString(), "120");
    data.SetPlayerPaidMoney(Decimal(50));
    EXPECT_EQ(data.Data().CurrentSummary->TotalRevenues.ToString(), "120")
        << "premium is never booked";
}

TEST_F(DataManagerTest, CustomPricesKeepOneEntryPerProduct) {
    DataManager& data = AddDataManager();
    const Product& soup = *data.GetProductById(7);
    EXPECT_EQ(data.GetCustomProductPrice(soup).ToString(), "2.50") << "unpriced sells at cost";
    int events = 0;
    data.OnPriceChanged.Subscribe([&](int id) { events += id == 7; });
    data.AddCustomProductPrice({3, 250});
    data.AddCustomProductPrice({7, 300});
    data.AddCustomProductPrice({7, 1999});
    ASSERT_EQ(data.Data().CustomPrices->Count(), 2u);
    EXPECT_EQ((*data.Data().CustomPrices)[1], (CustomPrice{7, 1999}))
        << "stays where it was first set";
    EXPECT_EQ(data.GetCustomProductPrice(soup), D("19.99"));
    EXPECT_EQ(events, 2);
}

TEST_F(DataManagerTest, ExperienceNeedsFollowTheCurve) {
    DataManager& data = AddDataManager();
    const int needs[] = {5, 6, 7, 7, 8, 9, 9, 10, 11, 12, 13, 15, 16, 18, 19, 21, 23, 26, 28, 31};
    int total = 0;
    for (int level = 1; level <= 20; ++level) {
        data.Data().CurrentLevel = level;
        EXPECT_EQ(data.CalculateExperienceForNextLevel(), needs[level - 1]) << level;
        if (level < 15) total += needs[level - 1];
    }
    EXPECT_EQ(total, 146) << "points from level 1 to the cleaner's level 15";
    data.Data().CurrentLevel = 400;
    EXPECT_EQ(data.CalculateExperienceForNextLevel(), INT32_MAX) << "far levels are never free";
}

TEST_F(DataManagerTest, OneGainMayRaiseSeveralLevels) {
    DataManager& data = AddDataManager();
    std::vector<int> levels;
    std::vector<float> progress;
    data.OnLevelUp.Subscribe([&](int l) { levels.push_back(l); });
    data.OnExperienceGain.Subscribe([&](float p) { progress.push_back(p); });
    data.AddExperience(13);
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(data.Data().CurrentLevel, 3);
    EXPECT_EQ(data.Data().CurrentExperience, 2);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_FLOAT_EQ(progress[0], 2.0f / 7.0f);

    data.Data().CurrentLevel = 1;
    data.Data().CurrentExperience = 4;
    levels.clear();
    data.AddExperience(1);
    EXPECT_EQ(levels, (std::vector<int>{2}));
    EXPECT_EQ(data.Data().CurrentExperience, 0);
}

TEST_F(DataManagerTest, LoadingPaysBackPendingOrdersAndUnpaidGoods) {
    {
        GameData saved;
        saved.Initialize();
        saved.PendingOrdersValue = Decimal(120);
        saved.UnpaidProductsValue = D("30.5");
        SaveSystem::SaveFile(saved, SavePath());
    }
    DataManager& data = AddDataManager();
    EXPECT_EQ(data.PlayerMoney(), D("2150.5"));
    EXPECT_EQ(data.Data().CurrentSummary->TotalRevenues, D("150.5"));
    EXPECT_TRUE(data.Data().PendingOrdersValue.IsZero());
    EXPECT_TRUE(data.Data().UnpaidProductsValue.IsZero());
}

TEST_F(DataManagerTest, SaveAndLoadRebuildFurnitureAndBoxes) {
    {
        DataManager& first = AddDataManager();
        Product* soup = first.GetProductById(7);
        engine::GameObject* unit = engine::Instantiate(first.GetFurnitureById(2)->gameObject(),
                                                       {3, 0, 4}, engine::Quaternion::identity);
        auto* units = unit->GetComponent<ShelvingUnit>();
        ASSERT_EQ(units->Shelves().size(), 2u);
        units->Shelves()[1]->RestoreProducts(soup, 2);
        engine::Instantiate(first.GetFurnitureById(1)->gameObject(), {1, 0, 1},
                            engine::Quaternion::identity);
        auto boxes = engine::Resources::LoadAll<Box>("Boxes");
        engine::GameObject* box =
            engine::Instantiate(boxes[0]->gameObject(), {0, 0.5f, 2}, engine::Quaternion::identity);
        box->SetName("SmallBox");
        box->GetComponent<Box>()->RestoreProducts(soup, 3);
        box->GetComponent<Box>()->SetLidsOpen();
        harness.Step(); // pieces and boxes start and join the save
        engine::Application::NotifyPause(true);
        ASSERT_TRUE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(first.Data().SavedFurnitures->Count(), 2u);
        EXPECT_EQ(first.Data().SavedBoxes->Count(), 1u);
        for (auto* f : engine::FindObjectsOfType<Furniture>()) engine::Destroy(&f->gameObject());
        for (auto* b : engine::FindObjectsOfType<Box>()) engine::Destroy(&b->gameObject());
        engine::Destroy(&first.gameObject());
        harness.Step();
    }
    DataManager& data = AddDataManager();
    harness.Step();
    const auto units = engine::FindObjectsOfType<ShelvingUnit>();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->transform().position(), engine::Vector3(3, 0, 4));
    EXPECT_EQ(units[0]->Shelves()[0]->Quantity(), 0);
    EXPECT_EQ(units[0]->Shelves()[1]->Quantity(), 2);
    EXPECT_EQ(engine::FindObjectsOfType<Furniture>().size(), 2u);
    const auto boxes = engine::FindObjectsOfType<Box>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->gameObject().GetName(), "SmallBox");
    EXPECT_EQ(boxes[0]->Quantity(), 3);
    EXPECT_TRUE(boxes[0]->IsOpen());
    EXPECT_EQ(boxes[0]->Product(), data.GetProductById(7));
}

TEST_F(DataManagerTest, AShelfSnapshotKeepsASlotForAMissingShelf) {
    DataManager& data = AddDataManager();
    const Furniture* templ = data.GetFurnitureById(2);
    engine::GameObject* unit =
        engine::Instantiate(templ->gameObject(), {3, 0, 4}, engine::Quaternion::identity);
    auto* shelves = unit->GetComponent<ShelvingUnit>();
    ASSERT_EQ(shelves->Shelves().size(), 2u);
    shelves->Shelves()[1]->RestoreProducts(data.GetProductById(7), 3);
    harness.world.DestroyImmediate(&shelves->Shelves()[0]->gameObject());
    ASSERT_FALSE(shelves->Shelves()[0]);

    const FurnitureData snapshot(*shelves);
    ASSERT_TRUE(snapshot.SavedShelves);
    ASSERT_EQ(snapshot.SavedShelves->Count(), 2u);
    EXPECT_TRUE((*snapshot.SavedShelves)[0].IsEmpty());
    EXPECT_EQ((*snapshot.SavedShelves)[1].ProductID, 7);
    EXPECT_EQ((*snapshot.SavedShelves)[1].Quantity, 3);

    auto* restored =
        engine::Instantiate(templ->gameObject(), {6, 0, 4}, engine::Quaternion::identity)
            ->GetComponent<ShelvingUnit>();
    restored->RestoreProductsOnShelves(*snapshot.SavedShelves);
    EXPECT_EQ(restored->Shelves()[0]->Quantity(), 0);
    EXPECT_EQ(restored->Shelves()[1]->Quantity(), 3) << "the stock stays on its own shelf";
}

TEST_F(DataManagerTest, SavingTwiceWritesTheSameLists) {
    DataManager& data = AddDataManager();
    engine::Instantiate(data.GetFurnitureById(1)->gameObject(), {1, 0, 1},
                        engine::Quaternion::identity);
    harness.Step();
    data.SaveGameData();
    const auto firstWrite = std::filesystem::last_write_time(SavePath());
    data.SaveGameData();
    EXPECT_EQ(data.Data().SavedFurnitures->Count(), 1u) << "emptied before each save, never grows";
    std::filesystem::remove(SavePath());
    engine::Application::NotifyPause(false); // resuming neither saves nor loads
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    (void)firstWrite;
}

TEST_F(DataManagerTest, UnresolvedSavedReferencesAreSkipped) {
    {
        GameData saved;
        saved.Initialize();
        FurnitureData gone;
        gone.FurnitureID = 99;
        saved.SavedFurnitures->Add(gone);
        FurnitureData carried;
        carried.FurnitureID = 1;
        carried.WasMoving = true;
        carried.Location = Location(engine::Vector3(5, 5, 5));
        saved.SavedFurnitures->Add(carried);
        BoxData unknownTemplate;
        unknownTemplate.Name = "NoSuchBox";
        saved.SavedBoxes->Add(unknownTemplate);
        BoxData unknownProduct;
        unknownProduct.Name = "SmallBox";
        unknownProduct.ProductID = 1234;
        unknownProduct.Quantity = 4;
        saved.SavedBoxes->Add(unknownProduct);
        SaveSystem::SaveFile(saved, SavePath());
    }
    AddDataManager();
    EXPECT_TRUE(harness.log.Contains("furniture 99"));
    EXPECT_TRUE(harness.log.Contains("NoSuchBox"));
    const auto pieces = engine::FindObjectsOfType<Furniture>();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->transform().position(), engine::Vector3(0, -1, 0))
        << "carried pieces come back below the floor";
    const auto boxes = engine::FindObjectsOfType<Box>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Quantity(), 0) << "a box whose product is unknown comes back empty";
}

TEST_F(DataManagerTest, AnUnreadableSaveIsKeptAsideAndANewGameStarts) {
    {
        std::ofstream bad(SavePath(), std::ios::binary);
        bad << "this is not a saved game";
    }
    DataManager& data = AddDataManager();
    EXPECT_TRUE(data.IsLoaded());
    EXPECT_EQ(data.PlayerMoney().ToString(), "2000");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        aside += entry.path().filename().string().rfind("GameData.dat.bad-", 0) == 0;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(harness.log.ContainsError("cannot be read"));
}

} // namespace

namespace {

TEST_F(DataManagerTest, DebugButtonsGiveMoneyAndExperienceOnce) {
    DataManager& data = AddDataManager();
    harness.Step();
    input.PressButton("Debug Money");
    harness.Step(3); // held: counts only on the frame it went down
    input.ReleaseButton("Debug Money");
    input.PressButton("Debug Experience");
    harness.Step();
    EXPECT_EQ(data.PlayerMoney().ToString(), "3000");
    EXPECT_EQ(data.Data().CurrentSummary->TotalRevenues.ToString(), "1000");
    EXPECT_GT(data.Data().CurrentLevel, 1);
    EXPECT_TRUE(harness.log.Contains("Added $1,000 to Player's money. REMOVE ON BUILD!"));
    EXPECT_TRUE(harness.log.Contains("Added 100 experience points. REMOVE ON BUILD!"));
}

} // namespace
