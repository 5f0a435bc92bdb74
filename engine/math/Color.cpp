// engine/math/Color.cpp
#include "engine/math/Color.h"

#include <array>

#include <fmt/format.h>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Names are in lower case, and some share a value, such as aqua and cyan. The size has to equal
// the number of rows: with fewer rows the array is padded with empty names, and an empty text
// would then match one of them.
constexpr std::array<NamedColor, 22> NamedColors = {{
    {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},    {"black", {0x00, 0x00, 0x00, 0xFF}},
    {"blue", {0x00, 0x00, 0xFF, 0xFF}},    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},
    {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},    {"darkblue", {0x00, 0x00, 0xA0, 0xFF}},
    {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}}, {"green", {0x00, 0x80, 0x00, 0xFF}},
    {"grey", {0x80, 0x80, 0x80, 0xFF}},    {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}},
    {"lime", {0x00, 0xFF, 0x00, 0xFF}},    {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
    {"maroon", {0x80, 0x00, 0x00, 0xFF}},  {"navy", {0x00, 0x00, 0x80, 0xFF}},
    {"olive", {0x80, 0x80, 0x00, 0xFF}},   {"orange", {0xFF, 0xA5, 0x00, 0xFF}},
    {"purple", {0x80, 0x00, 0x80, 0xFF}},  {"red", {0xFF, 0x00, 0x00, 0xFF}},
    {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},  {"teal", {0x00, 0x80, 0x80, 0xFF}},
    {"white", {0xFF, 0xFF, 0xFF, 0xFF}},   {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},
}};

// Gives 0 to 15 for either letter case, and -1 for a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Handles ASCII letters only, so the result does not depend on the locale.
char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

// Takes the digits without the '#', as RGB, RGBA, RRGGBB or RRGGBBAA. `out` is written only once
// all digits have proved valid.
bool ParseHex(std::string_view digits, Color32& out) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha starts opaque and keeps that value for the 3 and 6 digit forms, whose loop below fills
    // just three channels.
    std::array<std::uint8_t, 4> channels = {0, 0, 0, 0xFF};
    const bool isShort = n <= 4;
    const std::size_t count = isShort ? n : n / 2;
    for (std::size_t c = 0; c < count; ++c) {
        // Multiplying by 17 doubles a digit, since d * 16 + d = d * 17. "F80" gives 255, 136 and
        // 0, the same as "FF8800"; in the long form "80" is 8 * 16 + 0 = 128.
        channels[c] = isShort ? static_cast<std::uint8_t>(values[c] * 17)
                              : static_cast<std::uint8_t>(values[2 * c] * 16 + values[2 * c + 1]);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

// Accepts '#' with hex digits, or a colour name in any letter case. `color` is left as it was when
// the result is false. Text starting with '#' is never tried as a name, and an empty text fails
// because no name in the table is empty.
bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    Color32 parsed;
    if (!text.empty() && text[0] == '#') {
        if (!ParseHex(text.substr(1), parsed)) return false;
        color = parsed.ToColor();
        return true;
    }
    for (const NamedColor& named : NamedColors) {
        if (EqualsIgnoreCase(text, named.name)) {
            color = named.value.ToColor();
            return true;
        }
    }
    return false;
}

// The result has no leading '#', so a caller has to put one in front before TryParseHtmlString can
// read it back. Alpha is dropped, and such a text parses as opaque.
std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    const Color32 c = Color32::FromColor(color);
    return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    const Color32 c = Color32::FromColor(color);
    // Two digits per channel with leading zeros keep the length at 8, so a channel of 5 is written
    // as "05".
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

} // namespace engine
