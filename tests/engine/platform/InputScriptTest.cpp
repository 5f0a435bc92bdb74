// Reading a scripted run's device events.
#include <gtest/gtest.h>

#include "engine/platform/InputScript.h"

using namespace engine;
using Kind = InputScriptEntry::Kind;

namespace {

// At(n) hands back the entries of frame n in file order, so frame 3 yields the key press before
// the mouse move. Names may hold spaces ("Left Shift", "/tmp/a shot.png"), and a trailing #
// comment is dropped together with the blanks before it. Blank and comment lines add nothing.
TEST(InputScript, ReadsEveryCommandAndKeepsFileOrderWithinAFrame) {
    std::string error;
    const std::optional<InputScript> script =
        InputScript::Parse("# walk, then look\n"
                           "3 key down Left Shift\n"
                           "3 mouse move 10 20   # trailing comment\n"
                           "\n"
                           "4 mouse look -5 2.5\n"
                           "4 mouse down right 1 2\n"
                           "5 mouse up left 3 4\n"
                           "5 report\n"
                           "6 key up E\n"
                           "7 screenshot /tmp/a shot.png  # the menu\n",
                           error);
    ASSERT_TRUE(script) << error;
    const auto three = script->At(3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].kind, Kind::KeyDown);
    EXPECT_EQ(three[0].key, "Left Shift");
    EXPECT_EQ(three[1].kind, Kind::MouseMove);
    EXPECT_EQ(three[1].position, Vector2(10, 20));
    const auto four = script->At(4);
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[0].kind, Kind::MouseLook);
    EXPECT_EQ(four[0].position, Vector2(-5, 2.5f));
    EXPECT_EQ(four[1].kind, Kind::MouseDown);
    // Buttons arrive as words and are stored as numbers: right becomes 1 here, left becomes 0 in
    // frame 5.
    EXPECT_EQ(four[1].button, 1);
    const auto five = script->At(5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].button, 0);
    EXPECT_EQ(five[1].kind, Kind::Report);
    EXPECT_EQ(script->At(6).at(0).kind, Kind::KeyUp);
    EXPECT_EQ(script->At(7).at(0).kind, Kind::Screenshot);
    EXPECT_EQ(script->At(7).at(0).file, "/tmp/a shot.png");
    // A frame past the last entry gives an empty list rather than an error.
    EXPECT_TRUE(script->At(8).empty());
}

TEST(InputScript, ABadLineIsRefusedWithItsNumber) {
    const char* bad[] = {
        "key down W",    // no frame
        "-1 report",     // negative frame
        "1 jump",        // unknown command
        "1 key press W", // neither down nor up
        "1 key down",    // no key
        "1 mouse down middle 1 1",
        "1 mouse move 1", // one number
        "1 mouse wiggle 1 1",
        "1 screenshot   ", // no file
    };
    for (const char* line : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(std::string("0 report\n") + line, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(InputScript, AMissingFileIsAnError) {
    std::string error;
    // Load puts the path into the error text, so a caller can report it unchanged.
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

} // namespace
