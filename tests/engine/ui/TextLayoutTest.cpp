#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Fixed metrics (no font file): every character advances 0.6 em, a line is 1.17 em tall with
// the baseline 0.93 em below its top, so positions are exact.
class TextLayoutTest : public ::testing::Test {
protected:
    LogCapture log;
    FontLibrary fonts;
    TextLayoutTest() { fonts.SetPath(FontFace::Sans, "/nonexistent/font.ttf"); }

    TextLayoutResult Layout(const std::string& text, float width, float size = 10,
                            TextAlign align = TextAlign::Left) {
        TextLayoutSettings s;
        s.width = width;
        return LayoutText(ParseRichTextRuns(text, {Color::white, size, align}), s, fonts);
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

class LabelTest : public UiTest {
protected:
    Label* label = MakeLabel();
    Label* MakeLabel() {
        ui().resources().fonts.SetPath(FontFace::Sans, "/nonexistent/font.ttf");
        return Widget("label", {0, 0, 100, 50})->AddComponent<Label>();
    }
};

TEST_F(LabelTest, AutoSizeShrinksUntilTheTextFits) {
    label->text = "abcdefghij";
    label->wordWrap = false;
    label->autoSize = true;
    label->fontSizeMin = 5;
    label->fontSizeMax = 40;
    // Ten 0.6 em characters fit 100 units up to 16.67 units a character.
    EXPECT_GT(label->renderedFontSize(), 16.0f);
    EXPECT_LE(label->renderedFontSize(), 16.67f);
    label->text = "ab";
    EXPECT_FLOAT_EQ(label->renderedFontSize(), 40);
}

TEST_F(LabelTest, DrawsTaggedColoursAndFadesWithTheLabel) {
    label->text = "a<color=red>b";
    label->fontSize = 10;
    label->color = Color(0, 0, 1, 0.5f);
    UiDrawList list;
    ui().BuildDrawList(list);
    std::vector<UiDrawCommand> glyphs;
    for (const UiDrawCommand& c : list.Commands())
        if (c.kind == UiDrawCommand::Kind::Glyph) glyphs.push_back(c);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(glyphs[1].color, Color(1, 0, 0, 0.5f)); // the tag's colour, the label's alpha
    // Screen space: the first baseline 9.3 below the top of the 50-tall rectangle.
    EXPECT_EQ(glyphs[0].pen, Vector2(0, 50 - 9.3f));
    EXPECT_FLOAT_EQ(glyphs[1].pen.x, 6);
}

} // namespace
