// engine/input/InputEvents.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventType {
    KeyDown,     // `key`, `repeat`
    KeyUp,       // `key`
    PointerDown, // mouse button `button` at `position`
    PointerUp,
    PointerMove, // `position`, `delta`
    Wheel,       // `delta` (y > 0: scrolled away from the player)
    TouchDown,   // finger `finger` at `position`
    TouchUp,
    TouchMove, // `position`, `delta`
    Text,      // `text` typed (UTF-8)
};

// One device event, in the engine's screen space: pixels from the bottom-left corner of
// the window, y up (as Screen and Camera::ScreenPointToRay use). Key names are SDL's:
// "W", "A", "S", "D", "E", "Up", "Down", "Left", "Right", "Space", "Return", "Escape",
// "F1".."F12", "`", "Left Shift". Mouse buttons: 0 left, 1 right, 2 middle.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    std::string key;
    bool repeat = false;
    int button = 0;
    std::int64_t finger = 0;
    Vector2 position;
    Vector2 delta;
    std::string text;
    // Dear ImGui took this event for one of its windows (the log console is under the
    // pointer or has the keyboard); the game's input should normally ignore it.
    bool takenByImGui = false;
};

// The device events of the current frame. The window backend clears it and fills it in
// PumpEvents, before the frame's world step, so the input layer can read it from its
// PreUpdate; tests push scripted events the same way.
struct InputEventQueue final : WorldSystem {
    std::vector<InputEvent> events;
    Vector2 pointerPosition; // last known mouse position
    bool pointerInWindow = false;

    static InputEventQueue& Of(World& world) { return world.GetOrAddSystem<InputEventQueue>(); }
    void Push(InputEvent event) { events.push_back(std::move(event)); }
    void Clear() { events.clear(); }
    bool KeyPressed(std::string_view key) const {
        for (const InputEvent& e : events)
            if (e.type == InputEventType::KeyDown && !e.repeat && e.key == key) return true;
        return false;
    }
};

} // namespace engine
