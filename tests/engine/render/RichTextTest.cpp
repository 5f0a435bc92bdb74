#include <gtest/gtest.h>

#include "engine/render/RichText.h"

using namespace engine;

namespace {

struct Expected {
    std::string text;
    Color color;
    float size;
};

struct RichCase {
    const char* name;
    const char* input;
    std::vector<Expected> runs;
};

const Color white = Color::white;
const Color red{1, 0, 0, 1};
const Color gold{1, 0.8f, 0, 1};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoRuns) {
    const auto runs = ParseRichText(GetParam().input, white, 10.0f);
    ASSERT_EQ(runs.size(), GetParam().runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, GetParam().runs[i].text) << "run " << i;
        EXPECT_TRUE(runs[i].color == GetParam().runs[i].color) << "run " << i;
        EXPECT_FLOAT_EQ(runs[i].size, GetParam().runs[i].size) << "run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "$4.99", {{"$4.99", white, 10}}},
        RichCase{"NamedColour",
                 "a<color=red>b</color>c",
                 {{"a", white, 10}, {"b", red, 10}, {"c", white, 10}}},
        RichCase{"HexColourLeftOpen", "<color=#FFCC00>gold", {{"gold", gold, 10}}},
        RichCase{"QuotedColour", "<color=\"red\">x", {{"x", red, 10}}},
        RichCase{"NestedRestoresOuter",
                 "<color=red>a<color=#FFCC00>b</color>c</color>d",
                 {{"a", red, 10}, {"b", gold, 10}, {"c", red, 10}, {"d", white, 10}}},
        RichCase{"SizeForms",
                 "<size=20>a<size=50%>b</size><size=+2>c<size=-4>d",
                 {{"a", white, 20}, {"b", white, 5}, {"c", white, 22}, {"d", white, 18}}},
        RichCase{"StyleTagsDropped", "<b>bold</b> <i>it</i> <u>u</u>", {{"bold it u", white, 10}}},
        RichCase{"UnknownTagsShown", "<sprite=3> x<y", {{"<sprite=3> x<y", white, 10}}},
        RichCase{"BadValueShown", "<color=nope>x", {{"<color=nope>x", white, 10}}},
        RichCase{"StrayCloseIgnored", "</color>x</size>", {{"x", white, 10}}},
        RichCase{"NewlinesKept", "a\n<color=red>b", {{"a\n", white, 10}, {"b", red, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StripRichText, KeepsOnlyTheWords) {
    EXPECT_EQ(StripRichText("<color=red>Open</color> <size=80%>9-5</size> <x>"), "Open 9-5 <x>");
}

} // namespace
