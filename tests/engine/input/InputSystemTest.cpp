/*
 * Drives the input layer with scripted keys, buttons, pointers and touches, and checks what game
 * code reads through the static Input calls. Each test queues changes, calls harness.Step() to run
 * a frame, then reads the result, so a change needs a step before it can be checked. Down, up and
 * look values last for one frame, while held state lasts until the release. The last test puts raw
 * window events into the world's queue instead of using the scripted source.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TestHarness.h"

using namespace engine;

namespace {

class InputSystemTest : public ::testing::Test {
protected:
    TestHarness harness;
    // Declared after the harness because it is built from the harness's world; it is also
    // destroyed first.
    ScriptedInput input{harness.world};
};

TEST_F(InputSystemTest, MovementAxesFromKeys) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel: W gives 1 and S gives -1, leaving 0, while LeftArrow alone gives -1.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::A, KeyCode::UpArrow}, -1, 1},
        {{KeyCode::D, KeyCode::RightArrow}, 1, 0}, // two keys one way is still 1
        {{KeyCode::W, KeyCode::S, KeyCode::LeftArrow}, -1, 0},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) input.PressKey(k);
        harness.Step();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        // Releasing and stepping once more keeps held keys out of the next case.
        for (KeyCode k : c.held) input.ReleaseKey(k);
        harness.Step();
    }
    // Widget levels add to the keys and the sum stays within -1..1.
    input.SetAxis("Horizontal", 0.5f);
    input.PressKey(KeyCode::D);
    harness.Step();
    // The sum 0.5 + 1 is 1.5, which is cut to 1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    input.ReleaseKey(KeyCode::D);
    input.PressKey(KeyCode::A);
    harness.Step();
    // The level set above still stands without being set again: 0.5 - 1 = -0.5.
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
}

TEST_F(InputSystemTest, ButtonDownOnlyInTheFirstFrame) {
    input.PressKey(KeyCode::E);
    harness.Step();
    EXPECT_TRUE(Input::GetButtonDown("Interact"));
    EXPECT_TRUE(Input::GetButton("Interact"));
    harness.Step();
    EXPECT_FALSE(Input::GetButtonDown("Interact"));
    EXPECT_TRUE(Input::GetButton("Interact"));
    input.ReleaseKey(KeyCode::E);
    harness.Step();
    EXPECT_TRUE(Input::GetButtonUp("Interact"));
    EXPECT_FALSE(Input::GetButton("Interact"));
    harness.Step();
    EXPECT_FALSE(Input::GetButtonUp("Interact"));

    // A tap inside one frame still reads as a press.
    input.PressKey(KeyCode::F2);
    input.ReleaseKey(KeyCode::F2);
    harness.Step();
    // Both edges are reported in the same frame, although the held state is already false by then.
    EXPECT_TRUE(Input::GetButtonDown("Debug Money"));
    EXPECT_TRUE(Input::GetButtonUp("Debug Money"));
    EXPECT_FALSE(Input::GetButton("Debug Money"));
    EXPECT_FALSE(Input::GetButtonDown("Debug Experience"));

    // Two sources holding one button: it goes up when the last lets go.
    input.PressKey(KeyCode::E);
    input.PressButton("Interact");
    harness.Step();
    input.ReleaseKey(KeyCode::E);
    harness.Step();
    EXPECT_TRUE(Input::GetButton("Interact"));
    // Losing one of two holders must not look like a fresh press.
    EXPECT_FALSE(Input::GetButtonDown("Interact"));
    input.ReleaseButton("Interact");
    harness.Step();
    EXPECT_TRUE(Input::GetButtonUp("Interact"));
}

TEST_F(InputSystemTest, UnknownNamesReadZeroAndAreReportedOnce) {
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    // Repeats a name already reported: three reads of two unknown names must leave 2 errors.
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(harness.log.Count(LogType::Error), 2u);
    EXPECT_TRUE(harness.log.ContainsError("Jump"));
}

TEST_F(InputSystemTest, RightButtonDragLooksAround) {
    input.MovePointer({100, 100});
    harness.Step();
    input.MovePointer({120, 110}); // without the right button: no look
    harness.Step();
    EXPECT_EQ(Input::GetAxis("Look X"), 0);
    // Pressing where the pointer already is adds no movement of its own to the drag that follows.
    input.PointerDown({120, 110}, MouseButton::Right);
    harness.Step();
    input.MovePointer({150, 90});
    harness.Step();
    // The pointer moved by (30, -20), so the look axes are a tenth of the movement.
    EXPECT_FLOAT_EQ(Input::GetAxis("Look X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look Y"), -2);
    harness.Step(); // per frame: nothing moved, nothing to look
    EXPECT_EQ(Input::GetAxis("Look X"), 0);
    // Index 1 is the right button, still held although the look axis is back at 0.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputSystemTest, PrimaryPointerIsTheFirstFingerWhileAnyTouches) {
    input.MovePointer({10, 10});
    harness.Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));
    input.FingerDown(7, {300, 200});
    harness.Step();
    // The first finger acts as the left mouse button, and its position replaces the mouse's (10,
    // 10).
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 200));
    input.FingerDown(8, {600, 200});
    input.FingerMove(7, {310, 220});
    harness.Step();
    // A second finger landing is not another press, because the first one already holds the
    // button.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 2);
    // GetTouch takes a place in the list, not a finger id: finger 7 is at 0 and finger 8 at 1. The
    // delta is (310, 220) - (300, 200).
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 20));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    input.FingerUp(7);
    harness.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A lifted finger stays listed for one frame as Ended. The next step removes it, and finger 8
    // becomes the primary pointer.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), Vector2(600, 200));
}

// The SDL backend's queue: key repeats, events ImGui took, and the mouse events SDL makes up
// for a finger.
TEST_F(InputSystemTest, ReadsTheWindowQueue) {
    InputEventQueue& queue = InputEventQueue::Of(harness.world);
    // Plays one frame of window events. The queue is cleared after the step so that the next frame
    // does not start with old events.
    const auto frame = [&](std::vector<InputEvent> events) {
        queue.events = std::move(events);
        harness.Step();
        queue.Clear();
    };
    const InputEvent w = InputEvent::KeyDown(KeyCode::W);
    const InputEvent f3 = InputEvent::KeyDown(KeyCode::F3);
    InputEvent taken = InputEvent::KeyDown(KeyCode::E);
    taken.takenByImGui = true;
    InputEvent repeated = InputEvent::KeyDown(KeyCode::E); // a repeat is no press
    repeated.repeat = true;
    frame({w, f3, taken, repeated});
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_TRUE(Input::GetButtonDown("Debug Experience"));
    // Neither E event counts: ImGui took one and the other is a repeat.
    EXPECT_FALSE(Input::GetButton("Interact"));

    InputEvent up = InputEvent::KeyUp(KeyCode::W);
    up.takenByImGui = true; // a release always counts
    // Dropping this release would leave W held and the axis stuck at 1.
    frame({up});
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);

    const InputEvent touch = InputEvent::Touch(InputEvent::Type::TouchDown, 3, {50, 60});
    const InputEvent mouse = InputEvent::MouseDown(MouseButton::Left, {50, 60});
    frame({touch, mouse});
    EXPECT_EQ(Input::touchCount(), 1);
    // The click at the finger's position must neither mark a mouse as present nor add a second
    // pointer, or one tap would count twice.
    EXPECT_FALSE(InputSystem::Current().mousePresent());
    EXPECT_EQ(InputSystem::Current().Pointers().size(), 1u);
}

} // namespace
