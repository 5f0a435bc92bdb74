// The entrance door in the real window: the player walks up to the shut door, clicks it, and
// both wings swing open out of the doorway.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameWindow.h"
#include "tests/support/Pixels.h"
#include "tests/support/StoreFixture.h"

using namespace testsupport;

namespace {

class EntranceDoorWindow : public WindowTest {};

// Where the two shut wings meet: their stiles stand in the middle of the view from the spot
// the script walks to, in window pixels.
constexpr int StileLeft = 880, StileTop = 220, StileRight = 920, StileBottom = 700;
const engine::Color32 StileGrey{124, 128, 136, 255};

TEST_F(EntranceDoorWindow, AClickOnTheShutDoorSwingsBothWingsOpen) {
    GameRun run{.name = "door"};
    SaveStoreAt(DataDir(run), 9, 0);
    WindowScript& s = run.script;
    const WindowScript::Point middle{WindowWidth / 2.0f, WindowHeight / 2.0f};
    // A click captures the mouse; one degree of turn is five pixels. Walk from the start to
    // just inside the doorway and face the street.
    s.At(80).Move(middle).Click(middle);
    s.Wait().Look(-11 * 5, 0).Wait(2).Hold("W", 84);
    s.Wait(2).Look(-31 * 5, 0).Wait(4);
    s.Report("shut").Screenshot(File("shut.png")).Wait();
    s.Click(middle).Wait(2).Report("moving");
    s.Wait(40).Report("open").Screenshot(File("open.png"));
    run.frames = s.Frame() + 2;
    if (!Play(run)) GTEST_SKIP() << SkipReason();
    const auto reports = Reports(run.output, s);

    const std::string shut = reports.at("shut");
    EXPECT_EQ(Field(shut, "focus").rfind("EntranceDoor_", 0), 0u) << shut;
    EXPECT_EQ(Field(shut, "doors"), "shut,shut,") << shut;
    EXPECT_EQ(Field(reports.at("moving"), "doors"), "moving,moving,") << reports.at("moving");
    EXPECT_EQ(Field(reports.at("open"), "doors"), "open,open,") << reports.at("open");

    const auto before = Picture("shut.png");
    const auto after = Picture("open.png");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    const auto stile = [&](const engine::Texture& image) {
        return CountNearIn(image, StileLeft, StileTop, StileRight, StileBottom, StileGrey, 20);
    };
    EXPECT_GT(stile(*before), 12000u) << "the wings meet in the middle of the shut doorway";
    EXPECT_LT(stile(*after), 1000u) << "the open doorway shows the street";
}

} // namespace
