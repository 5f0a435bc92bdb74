// engine/input/RawInputEvent.h
#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// One device event in the input layer's own terms, handed to InputSystem::Feed between frames
// (the SDL backend's InputEventQueue is translated into these too). Events are queued and
// applied in order at the start of the next frame, so a press and a release read in the
// same pump both count: GetKeyDown and GetKeyUp both read true for that frame.
//
// Positions are screen pixels of the drawable, origin at the BOTTOM-LEFT corner, y up — the
// same space as the widgets' GetWorldRect. From SDL:
//   mouse:  x = event.x * drawableW / windowW,  y = drawableH - event.y * drawableH / windowH
//   touch:  x = tfinger.x * drawableW,          y = (1 - tfinger.y) * drawableH
// Mouse events that SDL synthesises from touches (which == SDL_TOUCH_MOUSEID) should not be
// fed: touches arrive as touches and the primary pointer already follows the first one.
// Wheel: notches, y positive away from the player (SDL's wheel.y), x positive to the right.
// Finger ids: any stable int per finger (SDL's fingerId truncated is fine), never -1.
struct RawInputEvent {
    enum class Type {
        KeyDown,         // key (auto-repeat downs may be sent; they change nothing)
        KeyUp,           // key
        MouseMove,       // position
        MouseButtonDown, // button (MouseButton), position
        MouseButtonUp,   // button, position
        MouseWheel,      // delta
        TouchDown,       // finger, position
        TouchMove,       // finger, position
        TouchUp,         // finger, position (also for a cancelled touch)
        TextInput,       // text (UTF-8, SDL_TEXTINPUT)
        FocusLost,       // the window lost focus: everything held is released
        // Scripted sources (tests, replays) drive named inputs without a device:
        VirtualButtonDown, // name
        VirtualButtonUp,   // name
        VirtualAxis,       // name, value (held until set again)
    };

    Type type = Type::MouseMove;
    KeyCode key = KeyCode::None;
    MouseButton button = MouseButton::Left;
    int finger = 0;
    Vector2 position;
    Vector2 delta;
    float value = 0;
    std::string text; // TextInput text, or a virtual input's name

    static RawInputEvent KeyDown(KeyCode k) { return Make(Type::KeyDown, k); }
    static RawInputEvent KeyUp(KeyCode k) { return Make(Type::KeyUp, k); }
    static RawInputEvent MouseMove(Vector2 p) { return At(Type::MouseMove, p); }
    static RawInputEvent MouseDown(MouseButton b, Vector2 p) {
        RawInputEvent e = At(Type::MouseButtonDown, p);
        e.button = b;
        return e;
    }
    static RawInputEvent MouseUp(MouseButton b, Vector2 p) {
        RawInputEvent e = At(Type::MouseButtonUp, p);
        e.button = b;
        return e;
    }
    static RawInputEvent Wheel(Vector2 notches) {
        RawInputEvent e;
        e.type = Type::MouseWheel;
        e.delta = notches;
        return e;
    }
    static RawInputEvent Touch(Type t, int finger, Vector2 p) {
        RawInputEvent e = At(t, p);
        e.finger = finger;
        return e;
    }
    static RawInputEvent Text(std::string utf8) {
        RawInputEvent e;
        e.type = Type::TextInput;
        e.text = std::move(utf8);
        return e;
    }
    static RawInputEvent Named(Type t, std::string name, float value = 0) {
        RawInputEvent e;
        e.type = t;
        e.text = std::move(name);
        e.value = value;
        return e;
    }

private:
    static RawInputEvent Make(Type t, KeyCode k) {
        RawInputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static RawInputEvent At(Type t, Vector2 p) {
        RawInputEvent e;
        e.type = t;
        e.position = p;
        return e;
    }
};

} // namespace engine
