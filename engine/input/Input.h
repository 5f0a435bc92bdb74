// engine/input/Input.h
#pragma once

#include <string>
#include <string_view>

#include "engine/input/InputSystem.h"

namespace engine {

// The current world's input, for game code. Everything reads the snapshot taken at the start
// of the frame (see InputSystem); positions are screen pixels with the origin bottom-left.
class Input final {
public:
    // Level axes come back clamped to -1..1; a per-frame axis such as "Look X" returns this
    // frame's amount unclamped.
    static float GetAxis(std::string_view name) { return System().GetAxis(name); }
    // Reads the same value as GetAxis, since the input system does no smoothing.
    static float GetAxisRaw(std::string_view name) { return System().GetAxis(name); }
    static bool GetButton(std::string_view name) { return System().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return System().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return System().GetButtonUp(name); }

    static bool GetKey(KeyCode key) { return System().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
    // Mouse buttons and touches count here as well as keys.
    static bool anyKey() { return System().anyKey(); }
    static bool anyKeyDown() { return System().anyKeyDown(); }

    static bool GetMouseButton(int button) { return System().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return System().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return System().GetMouseButtonUp(button); }
    static Vector2 mousePosition() { return System().mousePosition(); }
    static bool mousePresent() { return System().mousePresent(); }
    static Vector2 mouseScrollDelta() { return System().mouseScrollDelta(); }
    // The reference points at the system's own buffer, which the next frame's sample clears, so
    // copy the string to keep it.
    static const std::string& inputString() { return System().inputString(); }

    static int touchCount() { return System().touchCount(); }
    // The index must be in 0..touchCount()-1; the bounds-checked lookup throws std::out_of_range
    // otherwise.
    static const Touch& GetTouch(int index) { return System().GetTouch(index); }

private:
    // Looked up on each call rather than cached, so these functions follow whichever world is
    // current.
    static InputSystem& System() { return InputSystem::Current(); }
};

} // namespace engine
