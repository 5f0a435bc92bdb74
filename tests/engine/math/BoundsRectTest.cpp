// tests/engine/math/BoundsRectTest.cpp
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

#include "MathTestSupport.h"

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// A 2 x 4 x 6 box centred on (1, 2, 3): spans x 0..2, y 0..4, z 0..6.
class BoundsTest : public ::testing::Test {
protected:
    // The second argument is the full size, not the half extents.
    Bounds box{Vector3(1, 2, 3), Vector3(2, 4, 6)};
};

TEST_F(BoundsTest, ContainsIsInclusiveOfFaces) {
    struct Case {
        Vector3 point;
        bool inside;
    };
    // The corners and a point on the x = 2 face count as inside. Each miss is outside on a
    // different single axis, so an unchecked axis would show up.
    const Case cases[] = {
        {{1, 2, 3}, true},      {{0, 0, 0}, true},       {{2, 4, 6}, true},
        {{2, 2, 3}, true},      {{2.001f, 2, 3}, false}, {{1, -0.001f, 3}, false},
        {{1, 2, 6.01f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.point), c.inside) << ::testing::PrintToString(c.point);
    }
    EXPECT_EQ(box.min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.max(), Vector3(2, 4, 6));
    EXPECT_EQ(box.size(), Vector3(2, 4, 6));
}

TEST_F(BoundsTest, IntersectsWhenTouching) {
    // The boxes share only the plane x = 2, which is enough; a gap of 0.01 is not.
    EXPECT_TRUE(box.Intersects(Bounds::FromMinMax({2, 0, 0}, {3, 1, 1})));
    EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({2.01f, 0, 0}, {3, 1, 1})));
    // A small box wholly inside, with no faces crossing, still intersects.
    EXPECT_TRUE(box.Intersects(Bounds({1, 2, 3}, {0.1f, 0.1f, 0.1f})));
    // Overlapping on two axes only is not enough.
    EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({0, 0, 7}, {2, 4, 8})));
}

TEST_F(BoundsTest, EncapsulateGrowsOnlyAsNeeded) {
    Bounds b = box;
    b.Encapsulate(Vector3(1, 1, 1));
    EXPECT_EQ(b, box);
    // Only the sides the point lies beyond move: x min drops to -2 and y max rises to 5, while z =
    // 3 already fits.
    b.Encapsulate(Vector3(-2, 5, 3));
    EXPECT_EQ(b.min(), Vector3(-2, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 5, 6));
    b.Encapsulate(Bounds::FromMinMax({0, 0, -1}, {1, 1, 10}));
    EXPECT_EQ(b.min(), Vector3(-2, 0, -1));
    EXPECT_EQ(b.max(), Vector3(2, 5, 10));
    Bounds e = box;
    // The amount is added to the whole size, so each face moves out by 1.
    e.Expand(2.0f);
    EXPECT_EQ(e.size(), Vector3(4, 6, 8));
}

TEST_F(BoundsTest, ClosestPointAndDistance) {
    EXPECT_EQ(box.ClosestPoint({1, 1, 1}), Vector3(1, 1, 1));
    // Each axis clamps on its own: x 5 to 2, y stays 2, z -3 to 0. The two offsets of 3 give the 9
    // + 9 below.
    EXPECT_EQ(box.ClosestPoint({5, 2, -3}), Vector3(2, 2, 0));
    EXPECT_EQ(box.SqrDistance({5, 2, -3}), 9.0f + 9.0f);
    EXPECT_EQ(box.SqrDistance({1, 1, 1}), 0.0f);
}

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r(10, 20, 30, 40); // x 10..40, y 20..60
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Min edges are inside and max edges outside, so a point on the border of two adjoining rects
    // belongs to just one of them.
    const Case cases[] = {
        {{10, 20}, true},         {{25, 40}, true},     {{40, 40}, false}, {{25, 60}, false},
        {{39.99f, 59.99f}, true}, {{9.99f, 40}, false}, {{40, 60}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
}

TEST(Rect, NegativeSizeNeedsAllowInverse) {
    const Rect dragged(40, 60, -30, -40); // same area as (10, 20, 30, 40)
    // The far ends, x 10 and y 20, lie below the near ones, so no point fits unless the flag puts
    // them in order.
    EXPECT_FALSE(dragged.Contains({25, 40}));
    EXPECT_TRUE(dragged.Contains({25, 40}, true));
    // In normal order the area shares x 10..15 and y 20..25 with this rect.
    EXPECT_TRUE(dragged.Overlaps(Rect(0, 0, 15, 25), true));
    EXPECT_FALSE(dragged.Overlaps(Rect(0, 0, 15, 25)));
}

TEST(Rect, OverlapsExcludesSharedEdges) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(9, 9, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(0, 10, 5, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    // Containment must count whichever rect is asked.
    EXPECT_TRUE(Rect(2, 2, 1, 1).Overlaps(r));
}

} // namespace
