#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// Fixed metrics (no font file): every character advances 0.6 em, a line is 1.17 em tall with
// the baseline 0.93 em below its top, so positions are exact.
class TextLayoutTest : public ::testing::Test {
protected:
    Font font; // never loaded

    TextLayoutResult Layout(const std::string& text, float width, float size = 10,
                            TextAlign align = TextAlign::Left) {
        TextLayoutSettings s;
        s.width = width;
        return LayoutText(ParseRichTextRuns(text, {Color::white, size, align}), s, font);
    }
    static std::string LineText(const TextLayoutResult& r, std::size_t line) {
        std::string out;
        for (std::size_t i = r.lines[line].first; i < r.lines[line].first + r.lines[line].count;
             ++i)
            out += char(r.glyphs[i].codepoint);
        return out;
    }
};

TEST_F(TextLayoutTest, WrapsAtBlanksAndBreaksLongWords) {
    const TextLayoutResult words = Layout("hello world", 40);
    ASSERT_EQ(words.lines.size(), 2u);
    EXPECT_EQ(LineText(words, 0), "hello ");
    EXPECT_EQ(LineText(words, 1), "world");
    EXPECT_FLOAT_EQ(words.lines[0].width, 30); // the trailing blank does not count
    EXPECT_FLOAT_EQ(words.glyphs[6].pen.x, 0);
    EXPECT_FLOAT_EQ(words.lines[1].top, 11.7f);
    EXPECT_FLOAT_EQ(words.glyphs[6].pen.y, 11.7f + 9.3f);

    const TextLayoutResult word = Layout("abcdefg", 20);
    ASSERT_EQ(word.lines.size(), 3u);
    EXPECT_EQ(LineText(word, 2), "g");

    const TextLayoutResult unbounded =
        Layout("hello world", std::numeric_limits<float>::infinity());
    EXPECT_EQ(unbounded.lines.size(), 1u);
    EXPECT_FLOAT_EQ(unbounded.size.x, 66);
}

TEST_F(TextLayoutTest, LinesAlignByTheAlignmentAtTheirStart) {
    const TextLayoutResult r = Layout("abc\n<align=center>abc\n<align=right>abc\n</align>abc", 100);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_FLOAT_EQ(r.glyphs[r.lines[0].first].pen.x, 0);
    EXPECT_FLOAT_EQ(r.glyphs[r.lines[1].first].pen.x, 41);
    EXPECT_FLOAT_EQ(r.glyphs[r.lines[2].first].pen.x, 82);
    EXPECT_FLOAT_EQ(r.glyphs[r.lines[3].first].pen.x, 41); // closing "right" restores "center"
    EXPECT_EQ(Layout("a\n\nb", 100).lines.size(), 3u);
    EXPECT_TRUE(Layout("", 100).lines.empty());
}

TEST_F(TextLayoutTest, SizesMonoSpacingAndUnderlines) {
    const TextLayoutResult r = Layout("a<size=20>b</size><mspace=10>cd</mspace><u>ef</u>", 1000);
    ASSERT_EQ(r.glyphs.size(), 6u);
    EXPECT_FLOAT_EQ(r.glyphs[1].pen.x, 6);          // after a 10-unit 'a'
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.x, 18);         // after a 20-unit 'b'
    EXPECT_FLOAT_EQ(r.glyphs[3].pen.x, 28);         // mono advance 10
    EXPECT_FLOAT_EQ(r.glyphs[2].glyphOffset, 2);    // 6-wide glyph centred in 10
    EXPECT_FLOAT_EQ(r.lines[0].height, 20 * 1.17f); // the tallest size sets the line
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.y, 20 * 0.93f); // one baseline for the whole line
    ASSERT_EQ(r.underlines.size(), 1u);
    EXPECT_FLOAT_EQ(r.underlines[0].x0, 38);
    EXPECT_FLOAT_EQ(r.underlines[0].x1, 50);
}

} // namespace
