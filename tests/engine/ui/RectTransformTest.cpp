/*
 * Checks how anchors, pivot, offset and size become a screen rectangle, how a parent's move and
 * scale reach its child, and how a canvas factor scales what lies in it. The tests change layout
 * settings on widgets from the shared fixture and read the rectangle straight back, without
 * stepping a frame.
 */
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected; // on the 1280 x 720 screen
    };
    // With anchors at opposite corners the size adds to the anchored span: 1280 - 40 = 1240 wide,
    // centred, leaves 20 on each side. The last row hangs from its top edge: 720 - 5 - 80 = 635.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}}, // stretched, inset
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}, {0, 635, 1280, 80}},       // a top bar
    };
    GameObject* go = Widget("w", {});
    auto* rt = go->GetComponent<RectTransform>();
    // One widget serves all rows, so each row sets all five properties.
    for (const Case& c : cases) {
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.size);
        EXPECT_EQ(rt->GetWorldRect(), c.expected);
    }
}

TEST_F(RectTransformTest, ChildrenFollowParentAndScale) {
    auto* parent = Widget("parent", {100, 100, 200, 100})->GetComponent<RectTransform>();
    auto* child =
        Widget("child", {150, 120, 20, 10}, &parent->gameObject())->GetComponent<RectTransform>();
    parent->SetAnchoredPosition(parent->anchoredPosition() + Vector2(50, 0));
    EXPECT_EQ(child->GetWorldRect(), Rect(200, 120, 20, 10));
    parent->transform().SetLocalScale({2, 2, 1}); // about the parent's pivot, its corner
    // The child's offset (50, 20) doubles to (100, 40) from the parent's corner at (150, 100).
    EXPECT_EQ(child->GetWorldRect(), Rect(250, 140, 40, 20));
    EXPECT_TRUE(RectangleContainsScreenPoint(*child, {260, 150}));
    EXPECT_FALSE(RectangleContainsScreenPoint(*child, {240, 150}));
    Vector2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*child, {270, 150}, local));
    // Local units undo the scale: (270 - 250) / 2 = 10 and (150 - 140) / 2 = 5.
    EXPECT_EQ(local, Vector2(10, 5));

    // Placing by screen point moves the pivot there, whatever the scale.
    child->SetPosition({300, 300});
    EXPECT_EQ(child->position(), Vector2(300, 300));
    EXPECT_EQ(child->GetWorldRect().position(), Vector2(300, 300));
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        Vector2 screen, reference;
        float match, factor;
    };
    // The width and height ratios blend geometrically: ratios 2 and 1 at match 0.5 give the square
    // root of 2, not 1.5.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, 0, 1},
        {{2560, 1440}, {1280, 720}, 0.5f, 2},
        {{1920, 1080}, {1280, 720}, 1, 1.5f},
        {{1280, 1440}, {1280, 720}, 0, 1}, // matching the width ignores the height
        {{1280, 1440}, {1280, 720}, 1, 2},
        {{2560, 720}, {1280, 720}, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(c.screen, c.reference, c.match), c.factor);

    auto* scaled = MakeCanvas("scaled")->GetComponent<Canvas>();
    scaled->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaled->referenceResolution = {640, 360};
    GameObject* corner = Widget("corner", {}, &scaled->gameObject());
    auto* rt = corner->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetAnchoredPosition({-10, -10});
    rt->SetSizeDelta({100, 40});
    // Factor 2 doubles inset and size alike: the right edge is 1280 - 20, and 200 less gives 1280
    // - 220.
    EXPECT_EQ(rt->GetWorldRect(), Rect(1280 - 220, 720 - 100, 200, 80));
    ui().SetScreenSize({640, 360});
    EXPECT_EQ(rt->GetWorldRect(), Rect(640 - 110, 360 - 50, 100, 40));
}

} // namespace
