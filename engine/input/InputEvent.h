// engine/input/InputEvent.h
#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// One device event, as the window layer reads it and as scripted sources (tests, replays)
// feed it. Events are queued and applied in order at the start of the next frame, so a press
// and a release read in the same pump both count: GetKeyDown and GetKeyUp both read true for
// that frame.
//
// Positions are screen pixels of the drawable, origin at the BOTTOM-LEFT corner, y up — the
// same space as the widgets' GetWorldRect and Camera::ScreenPointToRay. From SDL:
//   mouse:  x = event.x,               y = drawableH - event.y
//   touch:  x = tfinger.x * drawableW, y = (1 - tfinger.y) * drawableH
// Wheel: notches, y positive away from the player (SDL's wheel.y), x positive to the right.
// Finger ids: any stable int per finger (SDL's fingerId truncated is fine), never -1.
struct InputEvent {
    enum class Type {
        KeyDown,         // key, repeat (auto-repeat downs change nothing)
        KeyUp,           // key
        MouseMove,       // position, delta (the device's own motion)
        MouseButtonDown, // button, position
        MouseButtonUp,   // button, position
        MouseWheel,      // delta
        TouchDown,       // finger, position
        TouchMove,       // finger, position, delta
        TouchUp,         // finger, position (also for a cancelled touch)
        TextInput,       // text (UTF-8, SDL_TEXTINPUT)
        FocusLost,       // the window lost focus: everything held is released
        // Scripted sources drive named inputs without a device:
        VirtualButtonDown, // name
        VirtualButtonUp,   // name
        VirtualAxis,       // name, value (held until set again)
    };

    Type type = Type::MouseMove;
    KeyCode key = KeyCode::None;
    bool repeat = false;
    MouseButton button = MouseButton::Left;
    int finger = 0;
    Vector2 position;
    Vector2 delta;
    float value = 0;
    std::string text; // TextInput text, or a virtual input's name
    // Dear ImGui took this event for one of its windows (the log console is under the
    // pointer or has the keyboard); the game's input ignores it, releases excepted.
    bool takenByImGui = false;

    static InputEvent KeyDown(KeyCode k) { return Make(Type::KeyDown, k); }
    static InputEvent KeyUp(KeyCode k) { return Make(Type::KeyUp, k); }
    static InputEvent MouseMove(Vector2 p) { return At(Type::MouseMove, p); }
    static InputEvent MouseDown(MouseButton b, Vector2 p) {
        InputEvent e = At(Type::MouseButtonDown, p);
        e.button = b;
        return e;
    }
    static InputEvent MouseUp(MouseButton b, Vector2 p) {
        InputEvent e = At(Type::MouseButtonUp, p);
        e.button = b;
        return e;
    }
    static InputEvent Wheel(Vector2 notches) {
        InputEvent e;
        e.type = Type::MouseWheel;
        e.delta = notches;
        return e;
    }
    static InputEvent Touch(Type t, int finger, Vector2 p) {
        InputEvent e = At(t, p);
        e.finger = finger;
        return e;
    }
    static InputEvent Text(std::string utf8) {
        InputEvent e;
        e.type = Type::TextInput;
        e.text = std::move(utf8);
        return e;
    }
    static InputEvent Named(Type t, std::string name, float value = 0) {
        InputEvent e;
        e.type = t;
        e.text = std::move(name);
        e.value = value;
        return e;
    }

    bool IsKeyboard() const {
        return type == Type::KeyDown || type == Type::KeyUp || type == Type::TextInput;
    }
    bool IsMouse() const {
        return type == Type::MouseMove || type == Type::MouseButtonDown ||
               type == Type::MouseButtonUp;
    }
    bool IsTouch() const {
        return type == Type::TouchDown || type == Type::TouchMove || type == Type::TouchUp;
    }
    bool IsRelease() const {
        return type == Type::KeyUp || type == Type::MouseButtonUp || type == Type::TouchUp;
    }

private:
    static InputEvent Make(Type t, KeyCode k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent At(Type t, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.position = p;
        return e;
    }
};

} // namespace engine
