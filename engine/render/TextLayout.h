// engine/render/TextLayout.h
#pragma once

#include <limits>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"

namespace engine {

enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextLayoutSettings {
    float width = std::numeric_limits<float>::infinity();  // wrap and alignment width
    float height = std::numeric_limits<float>::infinity(); // vertical alignment height
    bool wordWrap = true;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    float lineSpacing = 1.0f; // multiplies the font's line height
};

// A placed character or inline sprite. Text space: origin at the top-left of the layout
// box, x right, y DOWN; `pen` is the left end of the glyph on its baseline.
struct LaidGlyph {
    char32_t codepoint = 0;
    Vector2 pen;
    float advance = 0;
    float size = 0; // em size
    Color color;
    bool colored = false;  // from a colour tag; else drawn in the label's colour
    int sprite = -1;       // an inline sprite (index into the label's sprites) instead
    float glyphOffset = 0; // mono-spaced: the glyph is centred in its fixed advance
};

struct LaidUnderline {
    float x0 = 0, x1 = 0, y = 0, thickness = 1;
    Color color;
    bool colored = false;
};

struct LaidLine {
    std::size_t first = 0, count = 0; // glyph range
    float width = 0;                  // without trailing blanks
    float top = 0, baseline = 0, height = 0;
    TextAlign align = TextAlign::Left;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidUnderline> underlines;
    std::vector<LaidLine> lines;
    Vector2 size; // widest line, total height
};

// Places runs into lines: greedy word wrap at blanks (a word longer than the width breaks
// between characters), each line aligned by the alignment in effect at its first character,
// lines as tall as their tallest size. Widgets and world labels both lay their text out here.
TextLayoutResult LayoutText(const std::vector<RichTextRun>& runs,
                            const TextLayoutSettings& settings, const Font& font);

} // namespace engine
