/*
 * Tests how tagged text becomes glyph quads and how labels bring those quads into a frame plan.
 * ParseRichTextRuns cuts text into runs, FontAtlas::Layout turns the runs into a mesh, and the
 * layout tests read bounds, vertex counts and colours off that mesh. The label tests go on through
 * TextLabel3D::MeshFor and the fixture's Plan(). The last test stands apart and reads alignments
 * from JSON.
 */
#include <cstdlib>

#include "RenderFixture.h"

#include "engine/assets/JsonFields.h"
#include "engine/render/TextLabel3D.h"

using namespace rendertest;

namespace {

class TextLabelTest : public RenderFixture {
protected:
    static const FontAtlas& Font() {
        // Built on first use and then shared by the tests, so the font is rasterised once. A
        // failed build is a non-fatal failure charged to whichever test asked first, and the
        // others go on with the same atlas.
        static const std::unique_ptr<FontAtlas> atlas = [] {
            auto a = std::make_unique<FontAtlas>();
            std::string error;
            EXPECT_TRUE(a->Build(DefaultFontPath(), 48, error)) << error;
            return a;
        }();
        return *atlas;
    }
    static std::vector<RichTextRun> Runs(const std::string& text, float size = 10,
                                         TextAlign alignment = TextAlign::Left) {
        // The braces give the style in force before any tag; a tag such as <size=20> replaces its
        // part of it for the text that follows.
        return ParseRichTextRuns(text, {Color::white, size, alignment});
    }
    static Bounds BoxOf(const std::string& text, TextAlign alignment, float size = 10) {
        return Font().Layout(Runs(text, size, alignment), 10)->bounds();
    }
};

TEST_F(TextLabelTest, AlignmentPlacesTheLineAgainstTheOrigin) {
    const Bounds left = BoxOf("HELLO", TextAlign::Left);
    const Bounds right = BoxOf("HELLO", TextAlign::Right);
    const Bounds centre = BoxOf("HELLO", TextAlign::Center);
    EXPECT_GT(left.min().x, -0.05f);
    EXPECT_GT(left.max().x, 2.0f); // five capitals of a one-unit em
    EXPECT_LT(right.max().x, 0.05f);
    EXPECT_NEAR(centre.center.x, 0.0f, 0.05f);
    // Alignment shifts the line but must not change its width.
    EXPECT_NEAR(left.size().x, right.size().x, 1e-4f);
    // One line sits on the middle: as much above the origin as below, give or take the
    // descender space.
    EXPECT_GT(centre.max().y, 0.2f);
    EXPECT_LT(centre.min().y, 0.0f);
}

TEST_F(TextLabelTest, LinesStackDownwardsAndSizeTagsScale) {
    const Bounds one = BoxOf("H", TextAlign::Center);
    const Bounds two = BoxOf("H\nH", TextAlign::Center);
    // Two lines cover one H plus a whole line advance, not just two letter heights, so a little
    // under double is already enough.
    EXPECT_GT(two.size().y, one.size().y * 1.8f);
    const Bounds big = BoxOf("<size=20>H", TextAlign::Center);
    EXPECT_NEAR(big.size().y, one.size().y * 2, one.size().y * 0.05f);
    const Vector2 measured = Font().Measure(Runs("H\nH"), 10);
    // Measure comes out taller than the mesh's bounds for the same two lines, so one cannot stand
    // in for the other.
    EXPECT_GT(measured.y, two.size().y);
}

TEST_F(TextLabelTest, ColourTagsColourTheirGlyphs) {
    const auto mesh = Font().Layout(Runs("<color=red>A</color>B"), 10);
    // Four vertices a glyph: colours 0 to 3 belong to A and 4 to 7 to B.
    ASSERT_EQ(mesh->colors.size(), 8u);
    EXPECT_EQ(mesh->colors[0], Color32(255, 0, 0, 255));
    EXPECT_EQ(mesh->colors[4], Color32(255, 255, 255, 255));
    // Spaces and other blank glyphs get no quad.
    EXPECT_EQ(Font().Layout(Runs("A B"), 10)->vertices.size(), 8u);
}

// A label in the world reads the widgets' tags: a <br> breaks the line as '\n' does, the
// style tags and their closing forms draw nothing, and the colour names are the widgets'.
TEST_F(TextLabelTest, WorldLabelsReadTheWidgetsTags) {
    const Bounds broken = BoxOf("H<br>H", TextAlign::Center);
    const Bounds newline = BoxOf("H\nH", TextAlign::Center);
    EXPECT_NEAR(broken.size().y, newline.size().y, 1e-4f);
    EXPECT_EQ(Font().Layout(Runs("<u>A</u><b>B</b>"), 10)->vertices.size(), 8u);
    const auto mesh = Font().Layout(Runs("<color=green>A"), 10);
    ASSERT_EQ(mesh->colors.size(), 4u);
    EXPECT_EQ(mesh->colors[0], Color32(0, 255, 0, 255));
}

TEST_F(TextLabelTest, LabelRebuildsItsMeshOnlyWhenSomethingChanged) {
    auto* label = GameObject::Create("Price")->AddComponent<TextLabel3D>();
    label->SetText("$1.99");
    const Mesh* first = label->MeshFor(Font()).get();
    // The same pointer means the cached mesh was handed back and no layout was done.
    EXPECT_EQ(label->MeshFor(Font()).get(), first);
    label->SetText("$2.49");
    const Mesh* second = label->MeshFor(Font()).get();
    EXPECT_NE(second, first);
    // Colours are stored per vertex, so a new colour needs a new mesh even though the text stays
    // the same.
    label->SetColor({1, 1, 1, 0.5f});
    EXPECT_NE(label->MeshFor(Font()).get(), second);
}

TEST_F(TextLabelTest, LabelsInViewBecomeTransparentItemsWithTheAtlas) {
    auto* label = GameObject::Create("Board")->AddComponent<TextLabel3D>();
    label->transform().SetPosition({0, 0, 5});
    label->SetText("Open");
    GameObject::Create("Empty")->AddComponent<TextLabel3D>(); // no text: nothing to draw
    const FramePlan plan = Plan();
    ASSERT_EQ(plan.transparent.size(), 1u);
    EXPECT_FALSE(plan.transparent[0].lit);
    // Fatal on failure, because the next line dereferences the font.
    ASSERT_NE(system.font(), nullptr);
    EXPECT_EQ(plan.transparent[0].texture, system.font()->texture());
}

TEST_F(TextLabelTest, MissingFontIsReportedOnceAndLabelsAreSkipped) {
    const char* previous = std::getenv("MARLOWICK_FONT");
    // Copied at once, since setenv may overwrite or move the storage that getenv points to. After
    // this, previous only tells whether the variable was set.
    const std::string saved = previous ? previous : "";
    ::setenv("MARLOWICK_FONT", "/nonexistent/font.ttf", 1);
    auto* label = GameObject::Create("Board")->AddComponent<TextLabel3D>();
    label->transform().SetPosition({0, 0, 5});
    label->SetText("Open");
    // Drops what was logged earlier, so the count below covers the two plans alone.
    harness.log.Clear();
    EXPECT_TRUE(Plan().transparent.empty());
    // Planned a second time on purpose: an error reported on every frame would be counted twice.
    EXPECT_TRUE(Plan().transparent.empty());
    EXPECT_EQ(harness.log.Count(LogType::Error), 1u);
    EXPECT_TRUE(harness.log.ContainsError("/nonexistent/font.ttf"));
    // A variable that was not set is removed again, not left empty, so tests that run later see
    // the environment as it was. The checks above are all non-fatal, so a failing one does not
    // skip this step.
    if (previous)
        ::setenv("MARLOWICK_FONT", saved.c_str(), 1);
    else
        ::unsetenv("MARLOWICK_FONT");
}

// World labels and widgets share one alignment: the labels' files name it, the widgets' files
// give its number.
TEST(TextAlignField, ReadsNamesAndNumbers) {
    struct Case {
        const char* json;
        TextAlign align;
    };
    // The raw strings keep their inner quotes, so "Left" is parsed as a JSON string while 0 is
    // parsed as a number.
    const Case cases[] = {{R"("Left")", TextAlign::Left},   {R"("Center")", TextAlign::Center},
                          {R"("Right")", TextAlign::Right}, {"0", TextAlign::Left},
                          {"1", TextAlign::Center},         {"2", TextAlign::Right}};
    ReadContext context;
    for (const Case& c : cases) {
        TextAlign align = TextAlign::Left;
        FieldTraits<TextAlign>::Read(align, JsonValue(Json::parse(c.json)), context);
        EXPECT_EQ(align, c.align) << c.json;
    }
    TextAlign align = TextAlign::Left;
    // An unknown name is an error and does not fall back to some default alignment.
    EXPECT_THROW(
        FieldTraits<TextAlign>::Read(align, JsonValue(Json::parse(R"("Middle")")), context),
        LoadError);
}

} // namespace
