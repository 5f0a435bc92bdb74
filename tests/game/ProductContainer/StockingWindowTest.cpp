// The store played through its real window: a scripted run of keyboard and mouse events
// walks to a waiting box, picks it up (which opens it), stocks a shelf from it with the
// HUD's place button, closes it, carries it to the trash can and throws it in. The run's
// report lines give the state after each step, and its last frame is looked at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "support/BoxSave.h"
#include "support/GameWindow.h"

using namespace engine;
using namespace testsupport;

namespace {

constexpr std::int32_t Pasta = 8;

// The HUD's buttons at 1280 x 720, in window pixels from the top-left corner (the canvas
// scales its 1920 x 1080 layout by two thirds from the bottom-right corner).
constexpr Vector2 PlaceButton{1153, 307};
constexpr Vector2 CloseButton{1027, 407};
constexpr Vector2 ThrowButton{1153, 407};
constexpr Vector2 Centre{WindowWidth / 2.0f, WindowHeight / 2.0f};

// WindowScript::Turn's turn with the right button held and the pointer free.
WindowScript& Drag(WindowScript& s, float yawDegrees, float pitchDegrees = 0) {
    const Vector2 to{Centre.x + yawDegrees * 5, Centre.y + pitchDegrees * 5};
    s.Move(Centre).Wait().Down(Centre, "right").Wait();
    return s.Move(to).Wait().Up(to, "right").Wait();
}

class StockingWindow : public WindowTest {};

TEST_F(StockingWindow, ABoxIsCarriedToAShelfStockedClosedAndThrownAway) {
    GameRun run{.name = "last"};
    WriteSaveWithBoxes(DataDir(run), {{Pasta}});
    WindowScript& s = run.script;
    s.Wait(70).Report("start");
    // A click into the view captures the mouse for looking.
    s.Click(Centre).Turn(-42).Hold("W", 59);
    s.Turn(90).Hold("W", 85).Report("aisle");
    s.Turn(-54, 40).Report("aiming at the box");
    s.Hold("E", 2).Wait(32).Report("picked up");
    s.Turn(144, -40).Hold("W", 19).Turn(90);
    s.Turn(0, 35).Wait(10).Report("at the shelf");
    // The HUD wants the pointer back; each click of place moves one product.
    s.Hold("Escape", 1);
    for (int i = 0; i < 24; ++i) s.Click(PlaceButton);
    s.Wait(5).Report("stocked");
    s.Click(CloseButton).Wait(5).Report("closed");
    s.Click(Centre).Turn(0, -35).Turn(90).Hold("W", 19);
    s.Turn(-90).Hold("W", 79).Report("by the can");
    s.Turn(-33.7f).Hold("W", 3).Report("facing the can");
    s.Hold("Escape", 1).Click(ThrowButton).Wait(3).Report("thrown").Wait(70).Report("swallowed");
    // Back to the stocked shelf, looking with the right button held this time.
    Drag(Drag(s, -73), -73.3f).Hold("W", 81);
    Drag(Drag(s, 90).Hold("W", 17), 90);
    Drag(s, 0, 35);
    s.Wait(30).Report("looking at the stock");
    run.frames = s.Frame() + 1;

    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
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
        if (*step.focus) {
            EXPECT_EQ(Field(line, "focus"), step.focus) << step.name << ": " << line;
        }
        EXPECT_NE(line.find(step.boxes), std::string::npos) << step.name << ": " << line;
    }
    // The whole box went onto one shelf, and stays there.
    for (const char* name : {"stocked", "swallowed", "looking at the stock"})
        EXPECT_EQ(Field(reports[name], "stocked"), "ShelvingUnit(Clone)/2:24") << reports[name];

    const std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
    std::size_t outline = 0, products = 0;
    for (const Color32& p : image->pixels()) {
        outline += p.r > 200 && p.g > 150 && p.b < 110 && p.r - p.b > 120 ? 1 : 0;
        products += p.b > p.r + 60 && p.b > p.g + 40 ? 1 : 0;
    }
    EXPECT_GT(outline, 3000u) << "the shelving unit in focus is outlined";
    EXPECT_GT(products, 8000u) << "the pasta stands on the shelf";
}

} // namespace
