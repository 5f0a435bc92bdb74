#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class ImageTest : public UiTest {
protected:
    Image* image = ImageAt("bar", {0, 0, 100, 100});
    ResolvedSprite whole;

    std::vector<Vector2> Outline() const {
        std::vector<Vector2> out;
        for (const UiVertex& v : image->Outline({0, 0, 100, 100}, whole)) out.push_back(v.position);
        return out;
    }
    // Sector points come from sines and cosines: equal to a thousandth of a pixel.
    void ExpectOutline(const std::vector<Vector2>& expected) const {
        const std::vector<Vector2> actual = Outline();
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "point " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "point " << i;
        }
    }
};

TEST_F(ImageTest, LinearFillsCutTheQuad) {
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    EXPECT_EQ(Outline(), (std::vector<Vector2>{{0, 0}, {25, 0}, {25, 100}, {0, 100}}));
    image->SetFillOrigin(1);
    EXPECT_EQ(Outline(), (std::vector<Vector2>{{75, 0}, {100, 0}, {100, 100}, {75, 100}}));
    image->SetFillMethod(FillMethod::Vertical);
    image->SetFillOrigin(0);
    image->SetFillAmount(1.5f); // clamped
    EXPECT_EQ(Outline(), (std::vector<Vector2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    image->SetFillAmount(0);
    EXPECT_TRUE(Outline().empty());
    // The uvs follow the cut, so the picture is cropped rather than squeezed.
    image->SetFillAmount(0.5f);
    EXPECT_EQ(image->Outline({0, 0, 100, 100}, whole)[2].uv, Vector2(1, 0.5f));
}

TEST_F(ImageTest, RadialFillSweepsFromItsOrigin) {
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(2); // top
    image->SetFillAmount(0.25f);
    // Clockwise from the top middle to the right middle, through the top-right corner.
    ExpectOutline({{50, 50}, {50, 100}, {100, 100}, {100, 50}});
    image->SetFillClockwise(false);
    image->SetFillAmount(0.375f);
    ExpectOutline({{50, 50}, {50, 100}, {0, 100}, {0, 0}});

    UiDrawList list;
    ui().BuildDrawList(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].count, 3u * 2); // a fan of two triangles
}

} // namespace
