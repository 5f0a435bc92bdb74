// The store played through its real window: a scripted run of keyboard and mouse events
// walks to a waiting box, picks it up (which opens it), stocks a shelf from it with the
// HUD's place button, closes it, carries it to the trash can and throws it in. The run's
// report lines give the state after each step, and its last frame is looked at.
#include <gtest/gtest.h>

#include "support/BoxSave.h"
#include "support/RunCommand.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

using testsupport::InCi;
using testsupport::OnPath;
using testsupport::RunCommand;
using testsupport::RunResult;

constexpr int Width = 1280; // the game's window
constexpr int Height = 720;
constexpr std::int32_t Pasta = 8;

// The HUD's buttons at 1280 x 720, in window pixels from the top-left corner (the canvas
// scales its 1920 x 1080 layout by two thirds from the bottom-right corner).
constexpr Vector2 PlaceButton{1153, 307};
constexpr Vector2 CloseButton{1027, 407};
constexpr Vector2 ThrowButton{1153, 407};
constexpr Vector2 Centre{Width / 2.0f, Height / 2.0f};

// Builds the event script frame by frame; each step starts where the last one ended.
class Script {
public:
    // One degree of turn is five pixels of captured mouse motion (0.1 look units a pixel,
    // two degrees a unit); positive pitch looks down.
    Script& Turn(float yawDegrees, float pitchDegrees = 0) {
        Add(fmt::format("mouse look {} {}", yawDegrees * 5, pitchDegrees * 5));
        return Wait(1);
    }
    // The same turn with the right button held and the pointer free.
    Script& Drag(float yawDegrees, float pitchDegrees = 0) {
        Add(fmt::format("mouse move {} {}", Centre.x, Centre.y));
        Wait(1);
        Add(fmt::format("mouse down right {} {}", Centre.x, Centre.y));
        Wait(1);
        Add(fmt::format("mouse move {} {}", Centre.x + yawDegrees * 5,
                        Centre.y + pitchDegrees * 5));
        Wait(1);
        Add(fmt::format("mouse up right {} {}", Centre.x + yawDegrees * 5,
                        Centre.y + pitchDegrees * 5));
        return Wait(1);
    }
    Script& Hold(const std::string& key, int frames) {
        Add("key down " + key);
        frame_ += frames;
        Add("key up " + key);
        return Wait(1);
    }
    Script& Click(Vector2 at) {
        Add(fmt::format("mouse down left {} {}", at.x, at.y));
        Wait(1);
        Add(fmt::format("mouse up left {} {}", at.x, at.y));
        return Wait(1);
    }
    Script& Wait(int frames) {
        frame_ += frames;
        return *this;
    }
    // The state line printed after this frame is kept under `name`.
    Script& Report(const std::string& name) {
        Add("report");
        names_[frame_] = name;
        return Wait(1);
    }

    int Frames() const { return frame_; }
    const std::string& Text() const { return text_; }
    const std::map<int, std::string>& Names() const { return names_; }

private:
    void Add(const std::string& command) { text_ += fmt::format("{} {}\n", frame_, command); }

    int frame_ = 0;
    std::string text_;
    std::map<int, std::string> names_;
};

// The report lines of a run by the names the script gave them.
std::map<std::string, std::string> Reports(const std::string& output, const Script& script) {
    std::map<std::string, std::string> out;
    const std::regex line(R"(report (\d+): (.*))");
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        const auto name = script.Names().find(std::stoi(m[1]));
        if (name != script.Names().end()) out[name->second] = m[2];
    }
    return out;
}

std::string Field(const std::string& report, const std::string& key) {
    const std::regex field(key + R"(=(\S+))");
    std::smatch m;
    return std::regex_search(report, m, field) ? std::string(m[1]) : std::string();
}

class StockingWindow : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        fmt::format("marlowick-stocking-{}-{}", ::getpid(),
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
    bool Play(const Script& script, RunResult& run) {
        if (!OnPath("xvfb-run") || !OnPath("Xvfb")) {
            if (!InCi())
                ADD_FAILURE() << "xvfb-run and Xvfb are needed (scripts/setup installs them)";
            return false;
        }
        const std::filesystem::path file = folder / "script.txt";
        std::FILE* out = std::fopen(file.string().c_str(), "w");
        std::fputs(script.Text().c_str(), out);
        std::fclose(out);
        run = RunCommand(fmt::format("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 {}x{}x24' "
                                     "'{}' --scene Store --input-script '{}' "
                                     "--screenshot '{}' --frames {} --data-dir '{}' --assets '{}'",
                                     Width, Height, MARLOWICK_GAME_BINARY, file.string(),
                                     (folder / "last.png").string(), script.Frames() + 1,
                                     (folder / "data").string(),
                                     AssetDatabase::DefaultRoot().string()));
        if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos && InCi())
            return false;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return true;
    }
};

#ifdef MARLOWICK_GAME_BINARY

TEST_F(StockingWindow, ABoxIsCarriedToAShelfStockedClosedAndThrownAway) {
    testsupport::WriteSaveWithBoxes(folder / "data", {{Pasta}});
    Script s;
    s.Wait(70).Report("start");
    // A click into the view captures the mouse for looking.
    s.Click(Centre).Turn(-42).Hold("W", 59).Turn(90).Hold("W", 85).Report("aisle");
    s.Turn(-54, 40).Report("aiming at the box");
    s.Hold("E", 2).Wait(32).Report("picked up");
    s.Turn(144, -40).Hold("W", 19).Turn(90).Turn(0, 35).Wait(10).Report("at the shelf");
    // The HUD wants the pointer back; each click of place moves one product.
    s.Hold("Escape", 1);
    for (int i = 0; i < 24; ++i) s.Click(PlaceButton);
    s.Wait(5).Report("stocked");
    s.Click(CloseButton).Wait(5).Report("closed");
    s.Click(Centre).Turn(0, -35).Turn(90).Hold("W", 19).Turn(-90).Hold("W", 79).Report(
        "by the can");
    s.Turn(-33.7f).Hold("W", 3).Report("facing the can");
    s.Hold("Escape", 1).Click(ThrowButton).Wait(3).Report("thrown").Wait(70).Report("swallowed");
    // Back to the stocked shelf, looking with the right button held this time.
    s.Drag(-73).Drag(-73.3f).Hold("W", 81).Drag(90).Hold("W", 17).Drag(90).Drag(0, 35);
    s.Wait(30).Report("looking at the stock");

    RunResult run;
    if (!Play(s, run)) GTEST_SKIP() << "no virtual display could be started";
    auto reports = Reports(run.output, s);
    ASSERT_EQ(reports.size(), s.Names().size()) << run.output;
    struct Step {
        const char* name;
        const char* player;
        const char* focus; // empty: not checked
        const char* boxes; // the box count and the box: contents, capacity and lids
    };
    const Step steps[] = {
        {"start", "Free", "-", "boxes=1 MediumBox:24/24:closed"},
        {"aisle", "Free", "-", "boxes=1 MediumBox:24/24:closed"},
        {"aiming at the box", "Free", "MediumBox", "boxes=1 MediumBox:24/24:closed"},
        {"picked up", "Holding", "MediumBox", "boxes=1 MediumBox:24/24:open"}, // opened
        {"at the shelf", "Holding", "MediumBox", "boxes=1 MediumBox:24/24:open"},
        {"stocked", "Holding", "MediumBox", "boxes=1 MediumBox:0/24:open"},
        {"closed", "Holding", "MediumBox", "boxes=1 MediumBox:0/24:closed"},
        {"by the can", "Holding", "MediumBox", "boxes=1 MediumBox:0/24:closed"},
        {"thrown", "Free", "", "boxes=1 MediumBox:0/24:closed"},
        {"swallowed", "Free", "", "boxes=0"},
        {"looking at the stock", "Free", "ShelvingUnit(Clone)", "boxes=0"},
    };
    for (const Step& step : steps) {
        const std::string& line = reports[step.name];
        EXPECT_EQ(Field(line, "player"), step.player) << step.name << ": " << line;
        if (*step.focus) EXPECT_EQ(Field(line, "focus"), step.focus) << step.name << ": " << line;
        EXPECT_NE(line.find(step.boxes), std::string::npos) << step.name << ": " << line;
    }
    // The whole box went onto one shelf, and stays there.
    for (const char* name : {"stocked", "swallowed", "looking at the stock"})
        EXPECT_EQ(Field(reports[name], "stocked"), "ShelvingUnit(Clone)/2:24") << reports[name];

    std::string error;
    const std::shared_ptr<Texture> image = Texture::Load(folder / "last.png", error);
    ASSERT_NE(image, nullptr) << error;
    std::size_t outline = 0, products = 0;
    for (const Color32& p : image->pixels()) {
        outline += p.r > 200 && p.g > 150 && p.b < 110 && p.r - p.b > 120 ? 1 : 0;
        products += p.b > p.r + 60 && p.b > p.g + 40 ? 1 : 0;
    }
    EXPECT_GT(outline, 3000u) << "the shelving unit in focus is outlined";
    EXPECT_GT(products, 8000u) << "the pasta stands on the shelf";
}

#endif

} // namespace
