// engine/render/RichText.h
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/TextAlign.h"

namespace engine {

// The style text starts with: the label's colour, size and alignment. Sizes are in the
// label's own unit (canvas units for widgets, points for labels in the world).
struct RichTextStyle {
    Color color = Color::white;
    float size = 36.0f; // em size
    TextAlign align = TextAlign::Left;
};

// A stretch of text in one style, a line break, or an inline sprite.
struct RichTextRun {
    enum class Kind { Text, LineBreak, Sprite };
    Kind kind = Kind::Text;
    std::string text; // UTF-8, tags removed
    Color color = Color::white;
    bool colored = false; // a colour tag is in effect (else the label's colour applies)
    float size = 36.0f;
    float monoSpace = 0; // fixed advance per character in size units, 0 = the font's own
    bool underline = false;
    TextAlign align = TextAlign::Left;
    int spriteIndex = -1;   // Sprite: <sprite=N>, or -1 with a name
    std::string spriteName; // Sprite: <sprite name="...">
};

// Splits label text into runs. Tags (names case-insensitive, values may be quoted):
//   <color=NAME> <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA> <#RRGGBB>   ... </color>
//   <size=24> (the label's unit) <size=24px> <size=150%> <size=1.5em> <size=+4> <size=-4>  ...
//   </size> <mspace=0.6em> <mspace=20> <mspace=20px>   ... </mspace> <u> ... </u>
//   <align=left|center|right> ... </align> <sprite=N> <sprite index=N> <sprite name="icon"> <br>
//   <b> </b> <i> </i> are accepted and change nothing.
// Closing tags restore the value before the matching opening tag; tags left open run to the
// end. Percent and em sizes are of the label's size; an em mono space is of the size in
// effect. '\n' breaks the line. Anything between < and > that is not one of these tags is
// kept as text, brackets included.
//
// Colour names: red (1,0,0), green (0,1,0), blue (0,0,1), yellow (1,0.92,0.016), white, black,
// grey/gray (0.5), orange (1,0.5,0), purple (0.63,0.13,0.94), lightblue (#ADD8E6); any other
// name ColorUtility knows (aqua, navy, ...).
std::vector<RichTextRun> ParseRichTextRuns(std::string_view text, const RichTextStyle& base);
// The same runs for text shown as written (rich text off): only line breaks are structure.
std::vector<RichTextRun> PlainTextRuns(std::string_view text, const RichTextStyle& base);
// The text the player sees, without tags and with sprites left out.
std::string StripRichTextTags(std::string_view text);

// A tag colour value: a name from the list above or an HTML colour, quotes allowed.
bool ParseRichTextColor(std::string_view value, Color& color);

} // namespace engine
