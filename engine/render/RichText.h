// engine/render/RichText.h
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A stretch of text drawn in one colour and size.
struct TextRun {
    std::string text; // UTF-8; may hold '\n'
    Color color;
    float size = 0;
};

// Splits marked-up text into runs. Understood tags:
//   <color=#RGB>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, </color>
//   <size=12> (points), <size=150%>, <size=+2>, <size=-2>, </size>
//   <b>, <i>, <u> and their closing forms are accepted and dropped (one face only).
// A closing tag restores what was in force before the matching opening one; tags left
// open run to the end. Anything else in angle brackets is shown as written.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& color, float size);

// The text without any tag this parser understands.
std::string StripRichText(std::string_view text);

} // namespace engine
