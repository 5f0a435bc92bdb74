/*
 * Checks a label's automatic font size and the glyph commands it adds to a draw list. The fixture
 * places a 100 by 50 label at the canvas origin, and the expected sizes and pen positions follow
 * from a character advance of 0.6 em.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class LabelTest : public UiTest {
protected:
    Label* label = MakeLabel();
    Label* MakeLabel() {
        ui().resources().fonts.SetPath(FontFace::Sans, "/nonexistent/font.ttf");
        return Widget("label", {0, 0, 100, 50})->AddComponent<Label>();
    }
};

TEST_F(LabelTest, AutoSizeShrinksUntilTheTextFits) {
    label->SetText("abcdefghij");
    // With wrapping off the text stays on one line, so width sets the limit: 100 / (10 * 0.6) =
    // 16.67.
    label->SetWordWrap(false);
    label->SetAutoSize(true);
    label->SetFontSizeRange(5, 40);
    // Ten 0.6 em characters fit 100 units up to 16.67 units a character.
    EXPECT_GT(label->renderedFontSize(), 16.0f);
    EXPECT_LE(label->renderedFontSize(), 16.67f);
    label->SetText("ab");
    // Two characters at 40 need 48 units, so the range's maximum decides.
    EXPECT_FLOAT_EQ(label->renderedFontSize(), 40);
}

TEST_F(LabelTest, DrawsTaggedColoursAndFadesWithTheLabel) {
    label->SetText("a<color=red>b");
    label->SetFontSize(10);
    label->SetColor(Color(0, 0, 1, 0.5f));
    UiDrawList list;
    ui().BuildDrawList(list);
    std::vector<UiDrawCommand> glyphs;
    for (const UiDrawCommand& c : list.Commands())
        if (c.kind == UiDrawCommand::Kind::Glyph) glyphs.push_back(c);
    // The tag itself yields no glyph.
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(glyphs[1].color, Color(1, 0, 0, 0.5f)); // the tag's colour, the label's alpha
    // Screen space: the first baseline 9.3 below the top of the 50-tall rectangle.
    EXPECT_EQ(glyphs[0].pen, Vector2(0, 50 - 9.3f));
    EXPECT_FLOAT_EQ(glyphs[1].pen.x, 6);
}

} // namespace
