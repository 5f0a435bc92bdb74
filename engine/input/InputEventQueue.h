// engine/input/InputEventQueue.h
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace engine {

// The window's device events of the current frame, ImGui's takings and key repeats
// included. The window backend clears it and fills it in PumpEvents, before the frame's
// world step, so the input layer can read it from its PreUpdate; tests push events the same
// way.
struct InputEventQueue final : WorldSystem {
    std::vector<InputEvent> events;
    Vector2 pointerPosition; // last known mouse position
    bool pointerInWindow = false;

    static InputEventQueue& Of(World& world) { return world.GetOrAddSystem<InputEventQueue>(); }
    void Push(InputEvent event) { events.push_back(std::move(event)); }
    void Clear() { events.clear(); }
    bool KeyPressed(KeyCode key) const {
        for (const InputEvent& e : events)
            if (e.type == InputEvent::Type::KeyDown && !e.repeat && e.key == key) return true;
        return false;
    }
};

} // namespace engine
