// tests/engine/math/ColorTest.cpp
#include "engine/math/Color.h"

#include <string>

#include "MathTestSupport.h"

using engine::Color;
using engine::Color32;
using engine::ColorUtility;

namespace {

struct ParseCase {
    const char* text;
    Color32 expected;
};

TEST(ColorParse, AcceptsHexFormsAndRichTextNames) {
    // Short forms repeat each digit: F80 means FF8800, so 8 becomes 0x88, which is 136 and not
    // 128. Alpha comes last and is 255 when left out. Names ignore case.
    const ParseCase cases[] = {
        {"#FF8000", {255, 128, 0, 255}},
        {"#ff8000", {255, 128, 0, 255}},
        {"#F80", {255, 136, 0, 255}},
        {"#F808", {255, 136, 0, 136}},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"#00000000", {0, 0, 0, 0}},
        {"red", {255, 0, 0, 255}},
        {"RED", {255, 0, 0, 255}},
        {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},
        {"darkblue", {0, 0, 160, 255}},
        {"lightblue", {173, 216, 230, 255}},
        {"grey", {128, 128, 128, 255}},
        {"aqua", {0, 255, 255, 255}},
        {"fuchsia", {255, 0, 255, 255}},
        {"teal", {0, 128, 128, 255}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        Color parsed;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, parsed));
        // Comparing bytes keeps float rounding in the parsed channels out of the result.
        EXPECT_EQ(Color32::FromColor(parsed), c.expected);
    }
}

TEST(ColorParse, RejectsMalformedInputAndLeavesColourAlone) {
    // Only 3, 4, 6 or 8 hex digits after the # will do. "#FF 000" has six characters, but one is a
    // space; "gray" fails although "grey" parses.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000",
                             "FF0000", "gray", "dark blue", "#FF 000", "redd"}) {
        SCOPED_TRACE(text);
        // Starting from a visible colour would reveal even a partial write by a failed parse.
        Color untouched = Color::magenta;
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, untouched));
        EXPECT_EQ(untouched, Color::magenta);
    }
}

TEST(ColorHtml, FormatsUpperCaseAndRoundTrips) {
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex; cutting the fraction would give
    // 7F.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0)), "FF800000");
    // Out-of-range channels clamp instead of wrapping around a byte.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2.0f, -1.0f, 0.2f)), "FF0033");
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(
        "#" + ColorUtility::ToHtmlStringRGBA(Color::yellow), parsed));
    EXPECT_EQ(Color32::FromColor(parsed), Color32::FromColor(Color::yellow));
}

TEST(ColorValues, PresetsLerpAndBytes) {
    // The preset is not the parsed name "yellow", which is (255, 255, 0): here green is 235 / 255
    // and blue 4 / 255.
    EXPECT_EQ(Color::yellow, Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    EXPECT_EQ(Color32::FromColor(Color::yellow), Color32(255, 235, 4, 255));
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::grey, Color::gray);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    // Each colour channel runs past its start to 0 - 1 = -1; alpha is 1 at both ends and stays
    // there.
    EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::white, -1.0f), Color(-1, -1, -1, 1));
    EXPECT_EQ(Color32(255, 0, 51, 255).ToColor(), Color(1.0f, 0.0f, 0.2f, 1.0f));
    EXPECT_EQ(Color::red * Color::yellow, Color(1, 0, 0, 1));
}

} // namespace
