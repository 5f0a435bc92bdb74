// Furniture moved through the store's real window: a scripted run holds E on a stocked
// shelving unit until it is taken, carries it into a wall (the ghost turns red and placing is
// refused), backs off until it is free (green), turns it with R and the HUD's turn button and
// puts it down with the place button. A second run on the same data folder finds the moved
// unit, its stock and a decoration where the first run left them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveSystem.h"
#include "game/Furnitures/Furniture.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "tests/support/GameWindow.h"
#include "tests/support/StoreFixture.h"

using namespace Veltrane::Marlowick;

namespace {

using testsupport::Field;
using testsupport::GameRun;
using testsupport::Reports;
using testsupport::WindowScript;

constexpr std::int32_t Pasta = 8;
constexpr std::int32_t PlantStand = 9;
const engine::Vector3 StandAt{5.5f, 0, -1.5f};

// The HUD's buttons at 1280 x 720 (the canvas scales its 1920 x 1080 layout by two thirds
// from the bottom-right corner).
constexpr engine::Vector2 PlaceButton{1153, 307};
constexpr engine::Vector2 TurnLeftButton{773, 553};
constexpr engine::Vector2 Centre{640, 360};

// A new store saved headless, with pasta on the lowest shelf of ShelvingUnit_6 (which faces the
// player's first walk) and a plant stand standing by.
void WriteStockedSave(const std::filesystem::path& dataDir) {
    testsupport::StoreFixture scene(dataDir);
    ASSERT_TRUE(scene.LoadStore());
    scene.harness.Step(3);
    DataManager& data = *DataManager::TryInstance();
    for (ShelvingUnit* unit : engine::FindObjectsOfType<ShelvingUnit>())
        if (unit->gameObject().GetName() == "ShelvingUnit_6")
            unit->Shelves().front()->RestoreProducts(data.GetProductById(Pasta), 6);
    const Furniture* stand = engine::Resources::Load<Furniture>("Furnitures/PlantStand");
    engine::Instantiate(stand->gameObject(), StandAt, engine::Quaternion::identity);
    scene.harness.Step(2);
    data.SaveGameData();
}

// The carried piece's facing and contacts from its "carried=Name@x,z:facing:contacts".
std::string Carried(const std::string& report) {
    const std::string carried = Field(report, "carried");
    const std::size_t at = carried.find(':');
    return at == std::string::npos ? carried : carried.substr(at + 1);
}

// The ghost's tint over the unit's part of the picture.
std::size_t CountTint(const engine::Texture& image, bool red) {
    std::size_t n = 0;
    for (int y = 400; y < 720; ++y)
        for (int x = 510; x < 720; ++x) {
            const engine::Color32 p = image.GetPixel(x, image.height() - 1 - y);
            const bool reddish = p.r > p.g + 40 && p.r > p.b + 40;
            const bool greenish = p.g > p.r + 40 && p.g > p.b + 40;
            n += (red ? reddish : greenish) ? 1 : 0;
        }
    return n;
}

class FurnitureWindow : public testsupport::WindowTest {
protected:
    // Both runs play on one data folder.
    GameRun Run(const std::string& name) const {
        return GameRun{.name = name, .dataDir = File("data"), .screenshot = false};
    }
    // Runs the script to the frame after its last report; false when no display can be had
    // in CI.
    bool Play(GameRun& run) {
        run.frames = run.script.Frame() + 1;
        return WindowTest::Play(run);
    }
};

#ifdef MARLOWICK_GAME_BINARY

TEST_F(FurnitureWindow, AUnitIsCarriedIntoAWallFreedTurnedAndPlacedAndStaysThere) {
    GameRun move = Run("move");
    WriteStockedSave(DataDir(move));
    WindowScript& s = move.script;
    // A click into the view captures the mouse; walk up to the unit and look at its middle.
    s.At(70).Down(Centre).At(71).Up(Centre);
    s.At(73).Look(-43, 0).At(75).KeyDown("W").At(111).KeyUp("W");
    s.At(116).Look(283, 75).At(120).Report("facing the unit");
    s.At(121).KeyDown("E").At(150).Report("half a second held").At(190).KeyUp("E");
    s.At(192).Report("taken");
    // Turn round to the wall behind and walk until the unit is in it.
    s.At(193).Look(900, -75).At(197).KeyDown("W").At(211).KeyUp("W");
    s.At(215).Report("in the wall").At(216).Screenshot(File("red.png"));
    s.At(217).KeyDown("E").At(218).KeyUp("E").At(220).Report("place refused");
    s.At(221).KeyDown("S").At(233).KeyUp("S").At(236).Report("backed off");
    s.At(237).Screenshot(File("green.png"));
    s.At(238).KeyDown("R").At(239).KeyUp("R").At(270).Report("turned with R");
    // The HUD wants the pointer back for its buttons.
    s.At(271).KeyDown("Escape").At(272).KeyUp("Escape");
    s.At(274).Down(TurnLeftButton).At(275).Up(TurnLeftButton).At(306).Report("turned back");
    s.At(307).Down(PlaceButton).At(308).Up(PlaceButton).At(312).Report("placed");

    if (!Play(move)) GTEST_SKIP() << SkipReason();
    auto reports = Reports(move.output, s);
    ASSERT_EQ(reports.size(), s.Names().size()) << move.output;
    struct Step {
        const char* name;
        const char* player;
        const char* carried; // facing:contacts, "" when nothing is carried
        const char* free;    // the free units
    };
    const Step steps[] = {
        {"facing the unit", "Free", "", "11"},  {"half a second held", "Free", "", "11"},
        {"in the wall", "Moving", "1:1", "10"}, {"place refused", "Moving", "1:1", "10"},
        {"backed off", "Moving", "1:0", "10"},  {"turned with R", "Moving", "0:0", "10"},
        {"turned back", "Moving", "1:0", "10"}, {"placed", "Free", "", "11"},
    };
    for (const Step& step : steps) {
        const std::string& line = reports[step.name];
        EXPECT_EQ(Field(line, "player"), step.player) << step.name << ": " << line;
        EXPECT_EQ(Carried(line), step.carried) << step.name << ": " << line;
        EXPECT_EQ(Field(line, "free"), step.free) << step.name << ": " << line;
    }
    EXPECT_EQ(Field(reports["taken"], "player"), "Moving") << reports["taken"];

    const auto red = Picture("red.png");
    const auto green = Picture("green.png");
    ASSERT_TRUE(red && green);
    EXPECT_GT(CountTint(*red, true), 20000u) << "the ghost in the wall is red";
    EXPECT_LT(CountTint(*red, false), 2000u);
    EXPECT_GT(CountTint(*green, false), 20000u) << "the ghost in the clear is green";
    EXPECT_LT(CountTint(*green, true), 2000u);
    std::size_t toast = 0; // the refusal, in red across the top, is still up
    for (int y = 35; y < 70; ++y)
        for (int x = 450; x < 830; ++x) {
            const engine::Color32 p = green->GetPixel(x, green->height() - 1 - y);
            toast += p.r > 180 && p.g < 90 && p.b < 90 ? 1 : 0;
        }
    EXPECT_GT(toast, 300u) << "\"Can't place furnitures here!\" is shown";

    // The next start finds the moved unit with its stock and the plant stand.
    GameRun load = Run("load");
    load.script.At(80).Report("loaded");
    ASSERT_TRUE(Play(load));
    const std::string loaded = Reports(load.output, load.script)["loaded"];
    EXPECT_NE(Field(loaded, "stocked").find(":6"), std::string::npos) << loaded;
    const std::optional<GameData> saved = SaveSystem::LoadFile(DataDir(load) / "GameData.dat");
    ASSERT_TRUE(saved);
    bool unit = false, stand = false;
    for (const FurnitureData& piece : *saved->SavedFurnitures) {
        const engine::Vector3 at = piece.Location.ToVector3();
        if (piece.SavedShelves && !piece.SavedShelves->IsEmpty() &&
            (*piece.SavedShelves)[0].ProductID == Pasta) {
            unit = true;
            EXPECT_NEAR(at.x, 6.7f, 0.05f);
            EXPECT_NEAR(at.z, 0.6f, 0.05f);
            EXPECT_EQ((*piece.SavedShelves)[0].Quantity, 6);
            EXPECT_FALSE(piece.WasMoving);
        }
        if (piece.FurnitureID == PlantStand) {
            stand = true;
            EXPECT_NEAR((at - StandAt).magnitude(), 0, 0.05f);
            EXPECT_FALSE(piece.SavedShelves.has_value()) << "a decoration saves no shelves";
        }
    }
    EXPECT_TRUE(unit) << "the moved unit with its pasta";
    EXPECT_TRUE(stand) << "the plant stand";
}

#endif

} // namespace
