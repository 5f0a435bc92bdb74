/*
 * Places runs of text as glyphs on lines, in two stages. LayoutText turns each character or sprite
 * into a glyph and feeds it to LineBuilder, which gives it an x on the current line and closes
 * lines at breaks or when the width runs out. End then stacks the lines and shifts the glyphs to
 * their final positions. Underlines comes last because it reads those positions. The `underlined`
 * flags run parallel to the glyph list, so every Add needs exactly one flag pushed with it.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

class LineBuilder {
public:
    LineBuilder(const TextLayoutSettings& settings, const Font& font, TextLayoutResult& out)
        : settings_(settings), font_(font), out_(out) {}

    void Add(LaidGlyph glyph, bool blank, TextAlign align) {
        if (LineEmpty()) lineAlign_ = align;
        const bool wraps = settings_.wordWrap && std::isfinite(settings_.width);
        // Blanks never wrap; they hang past the edge. The small tolerance absorbs rounding in
        // summed advances. A glyph wider than the box still goes on an empty line, otherwise it
        // could never be placed.
        if (wraps && !blank && pen_ + glyph.advance > settings_.width + 0.001f && !LineEmpty()) {
            // After a blank the whole word moves down; without one the word breaks here.
            BreakAt(lastBlank_ != npos ? lastBlank_ + 1 : out_.glyphs.size());
            if (LineEmpty()) lineAlign_ = align;
        }
        glyph.pen.x = pen_;
        pen_ += glyph.advance;
        if (blank) lastBlank_ = out_.glyphs.size();
        out_.glyphs.push_back(glyph);
    }

    // A line break: an empty line takes the size and alignment in effect at the break.
    void ForceBreak(float size, TextAlign align) {
        if (LineEmpty()) {
            emptySize_ = size;
            lineAlign_ = align;
        }
        Finish(out_.glyphs.size());
        // Kept for the line that starts now, in case it stays empty: text ending in a break gets a
        // last blank line of this size.
        emptySize_ = size;
        lineAlign_ = align;
    }

    void End() {
        // Text without glyphs or breaks yields no lines at all.
        if (!out_.glyphs.empty() || !out_.lines.empty()) Finish(out_.glyphs.size());
        Place();
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    bool LineEmpty() const { return lineStart_ == out_.glyphs.size(); }

    // Ends the line before glyph `next` and carries the later glyphs over. With width 4.5 and unit
    // advances, the last b of "aa bb" overflows: next is 3, shift is 3, the first b moves to x = 0
    // and the pen to 1.
    void BreakAt(std::size_t next) {
        const float shift = next < out_.glyphs.size() ? out_.glyphs[next].pen.x : pen_;
        // Finish resets pen_, so the old value is saved first.
        const float pen = pen_;
        Finish(next);
        for (std::size_t i = next; i < out_.glyphs.size(); ++i) out_.glyphs[i].pen.x -= shift;
        pen_ = pen - shift;
    }

    // Closes the line made of the glyphs [lineStart_, end).
    void Finish(std::size_t end) {
        LaidLine line;
        line.first = lineStart_;
        line.count = end - lineStart_;
        line.align = lineAlign_;
        float maxSize = 0;
        for (std::size_t i = line.first; i < end; ++i) {
            const LaidGlyph& g = out_.glyphs[i];
            maxSize = std::max(maxSize, g.size);
            // Blanks do not widen the line, but a later visible glyph includes them through its
            // pen position.
            if (!IsBlank(g.codepoint) || g.sprite >= 0)
                line.width = std::max(line.width, g.pen.x + g.advance);
        }
        if (line.count == 0) maxSize = emptySize_;
        line.height = maxSize * font_.lineHeight() * settings_.lineSpacing;
        line.baseline = maxSize * font_.ascent(); // relative to the top for now
        out_.lines.push_back(line);
        lineStart_ = end;
        // Glyphs carried over come after the last blank, so the new line starts with none.
        lastBlank_ = npos;
        pen_ = 0;
    }

    // Stacks the lines and moves every glyph to its line and alignment.
    void Place() {
        float top = 0;
        float widest = 0;
        for (LaidLine& line : out_.lines) {
            line.top = top;
            line.baseline += top;
            top += line.height;
            widest = std::max(widest, line.width);
        }
        // With no width limit the widest line serves as the box, so lines align against each
        // other: centred widths 10 and 6 put the second at x = 2.
        const float boxWidth = std::isfinite(settings_.width) ? settings_.width : widest;
        float dy = 0;
        if (std::isfinite(settings_.height)) {
            const float spare = settings_.height - top;
            // A text 40 high in a box of 100 moves down 30 for Middle and 60 for Bottom. Taller
            // text makes spare negative and rises above the top.
            dy = settings_.verticalAlign == TextVerticalAlign::Middle   ? spare * 0.5f
                 : settings_.verticalAlign == TextVerticalAlign::Bottom ? spare
                                                                        : 0.0f;
        }
        for (LaidLine& line : out_.lines) {
            const float spare = boxWidth - line.width;
            const float dx = line.align == TextAlign::Center  ? spare * 0.5f
                             : line.align == TextAlign::Right ? spare
                                                              : 0.0f;
            line.top += dy;
            line.baseline += dy;
            for (std::size_t i = line.first; i < line.first + line.count; ++i) {
                out_.glyphs[i].pen.x += dx;
                out_.glyphs[i].pen.y = line.baseline;
            }
        }
        out_.size = {widest, top};
    }

    const TextLayoutSettings& settings_;
    const Font& font_;
    TextLayoutResult& out_;
    std::size_t lineStart_ = 0;
    std::size_t lastBlank_ = npos;
    float pen_ = 0;
    float emptySize_ = 0;
    TextAlign lineAlign_ = TextAlign::Left;
};

void Underlines(TextLayoutResult& out, const std::vector<bool>& underlined) {
    for (const LaidLine& line : out.lines) {
        // Starts over on each line so that no underline spans two. The pointer is into a growing
        // vector and stays usable because it is taken again after each push_back.
        LaidUnderline* open = nullptr;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const LaidGlyph& g = out.glyphs[i];
            if (!underlined[i]) {
                open = nullptr;
                continue;
            }
            const float thickness = std::max(1.0f, g.size * 0.06f);
            // Neighbouring glyphs of one colour share a stroke, which keeps the first glyph's y
            // and takes the largest thickness.
            if (open && open->color == g.color && open->colored == g.colored &&
                open->x1 >= g.pen.x - 0.01f) {
                open->x1 = g.pen.x + g.advance;
                open->thickness = std::max(open->thickness, thickness);
            } else {
                out.underlines.push_back({g.pen.x, g.pen.x + g.advance,
                                          line.baseline + g.size * 0.12f, thickness, g.color,
                                          g.colored});
                open = &out.underlines.back();
            }
        }
    }
}

} // namespace

TextLayoutResult LayoutText(const std::vector<RichTextRun>& runs,
                            const TextLayoutSettings& settings, const Font& font) {
    TextLayoutResult out;
    LineBuilder builder(settings, font, out);
    std::vector<bool> underlined;
    for (const RichTextRun& run : runs) {
        if (run.kind == RichTextRun::Kind::LineBreak) {
            builder.ForceBreak(run.size, run.align);
            continue;
        }
        if (run.kind == RichTextRun::Kind::Sprite) {
            LaidGlyph g;
            g.sprite = run.spriteIndex;
            g.size = run.size;
            g.advance = run.monoSpace > 0 ? run.monoSpace : run.size;
            g.color = run.color;
            g.colored = run.colored;
            builder.Add(g, false, run.align);
            underlined.push_back(run.underline);
            continue;
        }
        std::size_t i = 0;
        while (i < run.text.size()) {
            LaidGlyph g;
            const Utf8Char c = DecodeUtf8(std::string_view(run.text).substr(i));
            g.codepoint = c.codePoint;
            i += c.length;
            g.size = run.size;
            g.color = run.color;
            g.colored = run.colored;
            // A tab is measured as a space and is four of them wide, except in mono space, where
            // it fills one cell like any character.
            const float own = font.Advance(g.codepoint == '\t' ? U' ' : g.codepoint) * run.size;
            if (run.monoSpace > 0) {
                g.advance = run.monoSpace;
                // A glyph 12 wide in a cell of 20 is moved 4 right; one wider than the cell gets a
                // negative offset and overhangs both sides.
                g.glyphOffset = (run.monoSpace - own) * 0.5f;
            } else {
                g.advance = g.codepoint == '\t' ? own * 4 : own;
            }
            builder.Add(g, IsBlank(g.codepoint), run.align);
            underlined.push_back(run.underline);
        }
    }
    builder.End();
    Underlines(out, underlined);
    return out;
}

} // namespace engine
