// engine/input/KeyCode.h
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Keyboard keys. The values are SDL2's key codes (printable keys are their lower-case
// character, the rest a scancode with bit 30 set), so the window layer passes
// `static_cast<KeyCode>(event.key.keysym.sym)` straight through; keys not named here still
// work as plain numbers in bindings and GetKey.
enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Equals = 61,
    BackQuote = 96,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    F1 = (1 << 30) | 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home = (1 << 30) | 74,
    PageUp = (1 << 30) | 75,
    End = (1 << 30) | 77,
    PageDown = (1 << 30) | 78,
    RightArrow = (1 << 30) | 79,
    LeftArrow = (1 << 30) | 80,
    DownArrow = (1 << 30) | 81,
    UpArrow = (1 << 30) | 82,
    KeypadEnter = (1 << 30) | 88,
    LeftControl = (1 << 30) | 224,
    LeftShift = (1 << 30) | 225,
    LeftAlt = (1 << 30) | 226,
    RightControl = (1 << 30) | 228,
    RightShift = (1 << 30) | 229,
    RightAlt = (1 << 30) | 230,
};

// The key for SDL's key name (SDL_GetKeyName: "W", "Up", "Left Shift", "F2", "`" ...), as the
// window layer's InputEventQueue carries them; None for names not known here.
KeyCode KeyCodeFromName(std::string_view name);

// Mouse buttons as the game numbers them (SDL numbers left 1, middle 2, right 3).
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int MouseButtonCount = 3;

} // namespace engine
