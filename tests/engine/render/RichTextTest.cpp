/*
 * Checks the parser that turns tagged label text into a flat list of styled runs. A table pairs
 * each input with the runs it should give, small helpers build those runs from shared defaults,
 * and one loop parses each input and compares field by field. Separate checks cover the mode that
 * leaves tags as text and the function that strips them.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RichText.h"

using namespace engine;

namespace {

using Kind = RichTextRun::Kind;

// The defaults match the base style used by the table test, so an entry states only what its tags
// change. Changing one side means changing the other.
struct Expected {
    Kind kind = Kind::Text;
    std::string text;
    std::optional<Color> color; // none: the label's own colour
    float size = 36;
    float monoSpace = 0;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    int sprite = -1;
    std::string spriteName;
};

Expected T(std::string text) {
    Expected e;
    e.text = std::move(text);
    return e;
}
Expected Colored(std::string text, Color c) {
    Expected e = T(std::move(text));
    e.color = c;
    return e;
}
Expected Sized(std::string text, float size) {
    Expected e = T(std::move(text));
    e.size = size;
    return e;
}
// The advance is the resolved value, not the one in the tag: 0.5em at size 36 is 18, and 1em
// inside size 20 is 20.
Expected Mono(std::string text, float advance, float size = 36) {
    Expected e = Sized(std::move(text), size);
    e.monoSpace = advance;
    return e;
}
Expected Under(std::string text) {
    Expected e = T(std::move(text));
    e.underline = true;
    return e;
}
Expected Aligned(std::string text, TextAlign a) {
    Expected e = T(std::move(text));
    e.align = a;
    return e;
}
// Breaks are compared on style fields as well, so this expects the base style and empty text.
Expected Break() {
    Expected e;
    e.kind = Kind::LineBreak;
    return e;
}
Expected SpriteAt(int index) {
    Expected e;
    e.kind = Kind::Sprite;
    e.sprite = index;
    return e;
}
// The index stays -1, which is how a sprite asked for by name differs from one asked for by
// number.
Expected SpriteNamed(std::string name) {
    Expected e;
    e.kind = Kind::Sprite;
    e.spriteName = std::move(name);
    return e;
}

// An empty run list means that the input yields nothing at all, as for the empty string.
struct Case {
    std::string input;
    std::vector<Expected> runs;
};

// Defined above the table because objects in one source file are initialised in order, and the
// table copies these colours.
const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);

// The label starts white, 36 units, left aligned.
const std::vector<Case> cases = {
    {"plain text", {T("plain text")}},
    {"", {}},
    // colour
    {"<color=red>Shelf is full!", {Colored("Shelf is full!", red)}}, // left open
    {"a<color=#00FF0080>b</color>c", {T("a"), Colored("b", Color(0, 1, 0, 128 / 255.0f)), T("c")}},
    {"<color=#FFEB04FF>Level Up!", {Colored("Level Up!", Color(1, 235 / 255.0f, 4 / 255.0f, 1))}},
    {"<color=#F00>x", {Colored("x", red)}},
    {"<#0000FF>x", {Colored("x", blue)}},
    {"<color=green>x", {Colored("x", green)}}, // the label's green is full green
    {"<color=\"yellow\">x", {Colored("x", Color::yellow)}},
    {"<color=navy>x", {Colored("x", Color(0, 0, 128 / 255.0f, 1))}},
    {"<COLOR=RED>x</COLOR>y", {Colored("x", red), T("y")}},
    {"<color=red>a<color=blue>b</color>c</color>d",
     {Colored("a", red), Colored("b", blue), Colored("c", red), T("d")}},
    {"</color>x</size></u></align>", {T("x")}},
    {"<color=bogus>x", {T("<color=bogus>x")}},
    // size
    {"<size=24>a</size>b", {Sized("a", 24), T("b")}},
    {"<size=20px>a", {Sized("a", 20)}},
    {"<size=50%>a", {Sized("a", 18)}},
    {"<size=1.5em>a", {Sized("a", 54)}},
    {"<size=+4>a<size=-6>b", {Sized("a", 40), Sized("b", 30)}},
    {"<size=big>a", {T("<size=big>a")}},
    // mono spacing
    {"<mspace=0.5em>12:30</mspace> PM", {Mono("12:30", 18), T(" PM")}},
    {"<size=20><mspace=1em>x", {Mono("x", 20, 20)}},
    {"<mspace=12>x", {Mono("x", 12)}},
    // underline, alignment
    {"<u>under</u> over", {Under("under"), T(" over")}},
    {"<align=center>mid", {Aligned("mid", TextAlign::Center)}},
    {"<align=right>r</align>l", {Aligned("r", TextAlign::Right), T("l")}},
    {"<align=middle>x", {T("<align=middle>x")}},
    // sprites, breaks
    {"<sprite=3>", {SpriteAt(3)}},
    {"<sprite index=2> coins", {SpriteAt(2), T(" coins")}},
    {"<sprite name=\"coin\">", {SpriteNamed("coin")}},
    {"one\ntwo", {T("one"), Break(), T("two")}},
    {"a<br>b\r\n", {T("a"), Break(), T("b"), Break()}},
    // not tags
    {"a < b > c", {T("a < b > c")}},
    {"5 <3", {T("5 <3")}},
    {"<>", {T("<>")}},
    {"<<color=red>x", {T("<"), Colored("x", red)}},
    {"<b>bold</b> <i>it</i>", {T("bold it")}},
};

// Relative sizes count from the label's 36, not from the enclosing tag: +4 gives 40, and -6 after
// it gives 30, not 34. A closing tag returns to the outer value, or does nothing when none is
// open. Known tags with an unreadable value stay as text, while bold and italic tags are dropped
// and the text around them joins into one run.
TEST(RichTextTest, TagsBecomeRuns) {
    const RichTextStyle base{Color::white, 36, TextAlign::Left};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::vector<RichTextRun> runs = ParseRichTextRuns(c.input, base);
        // Stops this test on a different count, since the loop indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "run " << i);
            const RichTextRun& r = runs[i];
            const Expected& e = c.runs[i];
            EXPECT_EQ(r.kind, e.kind);
            EXPECT_EQ(r.text, e.text);
            // A run without a colour tag is only checked for being uncoloured, and its colour
            // value is left open.
            EXPECT_EQ(r.colored, e.color.has_value());
            if (e.color) {
                EXPECT_EQ(r.color, *e.color);
            }
            EXPECT_FLOAT_EQ(r.size, e.size);
            EXPECT_FLOAT_EQ(r.monoSpace, e.monoSpace);
            EXPECT_EQ(r.underline, e.underline);
            EXPECT_EQ(r.align, e.align);
            EXPECT_EQ(r.spriteIndex, e.sprite);
            EXPECT_EQ(r.spriteName, e.spriteName);
        }
    }
}

TEST(RichTextTest, RichTextOffKeepsTagsAsText) {
    const std::vector<RichTextRun> runs = PlainTextRuns("<b>a</b>\nb", RichTextStyle{});
    // Line breaks still split the text when tags are off, giving text, break, text.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "<b>a</b>");
    EXPECT_EQ(runs[1].kind, Kind::LineBreak);
    // Stripping removes the tags but keeps the newline, and unclosed tags such as the colour here
    // are removed as well.
    EXPECT_EQ(StripRichTextTags("<color=red>Give: <size=40>$5</size>\n<u>ok"), "Give: $5\nok");
}

} // namespace
