/*
 * Turns a key name into its code in three stages: a single character is computed from its
 * character value, F1 to F12 from their number, and the rest is looked up by exact, case-sensitive
 * match in a table. A name that no stage accepts becomes KeyCode::None.
 */
#include "engine/input/KeyCode.h"

#include <utility>

namespace engine {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

constexpr NamedKey namedKeys[] = {
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Delete", KeyCode::Delete},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"Right", KeyCode::RightArrow},
    {"Left", KeyCode::LeftArrow},
    {"Down", KeyCode::DownArrow},
    {"Up", KeyCode::UpArrow},
    {"Keypad Enter", KeyCode::KeypadEnter},
    {"Left Ctrl", KeyCode::LeftControl},
    {"Left Shift", KeyCode::LeftShift},
    {"Left Alt", KeyCode::LeftAlt},
    {"Right Ctrl", KeyCode::RightControl},
    {"Right Shift", KeyCode::RightShift},
    {"Right Alt", KeyCode::RightAlt},
};

} // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // Letter codes are the lower-case characters, so "W" (87) becomes 87 - 65 + 97 = 119, the
        // value of KeyCode::W.
        if (c >= 'A' && c <= 'Z') return KeyCode(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '`' || c == '-' || c == '=' ||
            c == ',' || c == '.' || c == '/')
            return KeyCode(c);
        return KeyCode::None;
    }
    // A lone "F" has already returned as the letter key. Names of two or three characters starting
    // with 'F' are settled here, so one added to the table would never be reached.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        // Relies on F1 to F12 being consecutive: "F12" gives F1 + 11, while "F13" gives None.
        if (n >= 1 && n <= 12) return KeyCode(int(KeyCode::F1) + n - 1);
        return KeyCode::None;
    }
    for (const NamedKey& k : namedKeys)
        if (k.name == name) return k.key;
    return KeyCode::None;
}

} // namespace engine
