// Furniture moved through the store's real window: a scripted run holds E on a stocked
// shelving unit until it is taken, carries it into a wall (the ghost turns red and placing is
// refused), backs off until it is free (green), turns it with R and the HUD's turn button and
// puts it down with the place button. A second run on the same data folder finds the moved
// unit, its stock and a decoration where the first run left them.
#include <gtest/gtest.h>

#include "support/RunCommand.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveSystem.h"
#include "game/Furnitures/Furniture.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "tests/support/StoreFixture.h"

using namespace Veltrane::Marlowick;

namespace {

using testsupport::InCi;
using testsupport::OnPath;
using testsupport::RunCommand;
using testsupport::RunResult;

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr std::int32_t Pasta = 8;
constexpr std::int32_t PlantStand = 9;
const engine::Vector3 StandAt{5.5f, 0, -1.5f};

// The HUD's buttons at 1280 x 720 (the canvas scales its 1920 x 1080 layout by two thirds
// from the bottom-right corner).
constexpr const char* PlaceButton = "1153 307";
constexpr const char* TurnLeftButton = "773 553";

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

// The script's lines, and the report lines of a run by the names they were given.
struct Script {
    std::string text;
    std::map<int, std::string> names;
    int frame = 0;

    Script& At(int f, const std::string& command) {
        frame = f;
        text += fmt::format("{} {}\n", f, command);
        return *this;
    }
    Script& Report(int f, const std::string& name) {
        names[f] = name;
        return At(f, "report");
    }
};

std::map<std::string, std::string> Reports(const std::string& output, const Script& script) {
    std::map<std::string, std::string> out;
    const std::regex line(R"(report (\d+): (.*))");
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        const auto name = script.names.find(std::stoi(m[1]));
        if (name != script.names.end()) out[name->second] = m[2];
    }
    return out;
}

std::string Field(const std::string& report, const std::string& key) {
    const std::regex field(key + R"(=(\S+))");
    std::smatch m;
    return std::regex_search(report, m, field) ? std::string(m[1]) : std::string();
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

class FurnitureWindow : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        fmt::format("marlowick-furniture-{}-{}", ::getpid(),
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (HasFailure())
            std::printf("the run's files are kept in %s\n", folder.string().c_str());
        else
            std::filesystem::remove_all(folder);
    }

    // Runs the game on the data folder with the script; false when no display can be had.
    bool Play(const Script& script, const std::string& name, RunResult& run) {
        if (!OnPath("xvfb-run") || !OnPath("Xvfb")) {
            if (!InCi())
                ADD_FAILURE() << "xvfb-run and Xvfb are needed (scripts/setup installs them)";
            return false;
        }
        const std::filesystem::path file = folder / (name + ".txt");
        std::FILE* out = std::fopen(file.string().c_str(), "w");
        std::fputs(script.text.c_str(), out);
        std::fclose(out);
        run = RunCommand(fmt::format("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 {}x{}x24' "
                                     "'{}' --scene Store --input-script '{}' --frames {} "
                                     "--data-dir '{}' --assets '{}'",
                                     Width, Height, MARLOWICK_GAME_BINARY, file.string(),
                                     script.frame + 2, (folder / "data").string(),
                                     engine::AssetDatabase::DefaultRoot().string()));
        if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos && InCi())
            return false;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return true;
    }

    std::shared_ptr<engine::Texture> Picture(const std::string& name) {
        std::string error;
        auto image = engine::Texture::Load(folder / name, error);
        EXPECT_NE(image, nullptr) << error;
        return image;
    }
};

#ifdef MARLOWICK_GAME_BINARY

TEST_F(FurnitureWindow, AUnitIsCarriedIntoAWallFreedTurnedAndPlacedAndStaysThere) {
    WriteStockedSave(folder / "data");
    Script s;
    // A click into the view captures the mouse; walk up to the unit and look at its middle.
    s.At(70, "mouse down left 640 360").At(71, "mouse up left 640 360");
    s.At(73, "mouse look -43 0").At(75, "key down W").At(111, "key up W");
    s.At(116, "mouse look 283 75").Report(120, "facing the unit");
    s.At(121, "key down E").Report(150, "half a second held").At(190, "key up E");
    s.Report(192, "taken");
    // Turn round to the wall behind and walk until the unit is in it.
    s.At(193, "mouse look 900 -75").At(197, "key down W").At(211, "key up W");
    s.Report(215, "in the wall")
        .At(216, fmt::format("screenshot {}", (folder / "red.png").string()));
    s.At(217, "key down E").At(218, "key up E").Report(220, "place refused");
    s.At(221, "key down S").At(233, "key up S").Report(236, "backed off");
    s.At(237, fmt::format("screenshot {}", (folder / "green.png").string()));
    s.At(238, "key down R").At(239, "key up R").Report(270, "turned with R");
    // The HUD wants the pointer back for its buttons.
    s.At(271, "key down Escape").At(272, "key up Escape");
    s.At(274, fmt::format("mouse down left {}", TurnLeftButton));
    s.At(275, fmt::format("mouse up left {}", TurnLeftButton)).Report(306, "turned back");
    s.At(307, fmt::format("mouse down left {}", PlaceButton));
    s.At(308, fmt::format("mouse up left {}", PlaceButton)).Report(312, "placed");

    RunResult run;
    if (!Play(s, "move", run)) GTEST_SKIP() << "no virtual display could be started";
    auto reports = Reports(run.output, s);
    ASSERT_EQ(reports.size(), s.names.size()) << run.output;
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
    Script again;
    again.Report(80, "loaded");
    RunResult second;
    ASSERT_TRUE(Play(again, "load", second));
    const std::string loaded = Reports(second.output, again)["loaded"];
    EXPECT_NE(Field(loaded, "stocked").find(":6"), std::string::npos) << loaded;
    const std::optional<GameData> saved = SaveSystem::LoadFile(folder / "data" / "GameData.dat");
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
