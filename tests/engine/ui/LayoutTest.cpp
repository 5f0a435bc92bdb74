/*
 * Checks the rectangles that layout groups, a content size fitter and a scroll view produce. The
 * layout tests configure a group and its children, run the layout by hand, then compare world
 * rectangles. The scroll tests feed wheel and drag input and step the harness, reading the result
 * from the content's top edge. World y grows upwards, so stacking from the top means subtracting
 * from a rectangle's upper edge.
 */
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class LayoutTest : public UiTest {
protected:
    // Spans x 100 to 400 and y 100 to 500; the expected rectangles below are worked out from these
    // edges.
    GameObject* content = Widget("content", {100, 100, 300, 400});

    template <class Group>
    Group* MakeGroup() {
        auto* g = content->AddComponent<Group>();
        g->padding = {10, 10, 20, 20};
        g->spacing = 5;
        return g;
    }
    // The position passed here doesn't matter to the expected results, since the group places the
    // child; the size counts on an axis the group doesn't control.
    RectTransform* Child(const char* name, Vector2 size) {
        auto* rt = Widget(name, {0, 0, size.x, size.y}, content)->GetComponent<RectTransform>();
        return rt;
    }
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTop) {
    auto* group = MakeGroup<VerticalLayoutGroup>();
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    RectTransform* a = Child("a", {50, 50});
    RectTransform* b = Child("b", {50, 60});
    RectTransform* c = Child("c", {50, 70});
    // Tops run down from 500 - 20 = 480: a's bottom is 480 - 50 = 430, b's is 430 - 5 - 60 = 365
    // and c's is 365 - 5 - 70 = 290.
    ui().UpdateLayout();
    // Widths fill the inside of the padding; heights are the children's own.
    EXPECT_EQ(a->GetWorldRect(), Rect(110, 430, 280, 50));
    EXPECT_EQ(b->GetWorldRect(), Rect(110, 365, 280, 60));
    EXPECT_EQ(c->GetWorldRect(), Rect(110, 290, 280, 70));

    // An inactive child leaves no gap; sibling order is stacking order.
    b->gameObject().SetActive(false);
    c->transform().SetAsFirstSibling();
    ui().UpdateLayout();
    EXPECT_EQ(c->GetWorldRect(), Rect(110, 410, 280, 70));
    EXPECT_EQ(a->GetWorldRect(), Rect(110, 355, 280, 50));
}

TEST_F(LayoutTest, ChildAlignmentPlacesWhatDoesNotFill) {
    auto* group = MakeGroup<VerticalLayoutGroup>();
    // With control and expansion off on both axes, the children keep their own sizes and leave
    // spare room for the alignment to share out. Across, (280 - 100) / 2 = 90 past the left
    // padding gives x = 200.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Child("a", {100, 50});
    RectTransform* b = Child("b", {100, 60});
    ui().UpdateLayout();
    // 20 + 50 + 5 + 60 + 20 = 155 of 400: 245 spare, half above.
    EXPECT_EQ(a->GetWorldRect(), Rect(200, 500 - 20 - 122.5f - 50, 100, 50));
    EXPECT_EQ(b->GetWorldRect(), Rect(200, 500 - 20 - 122.5f - 55 - 60, 100, 60));
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareRoomByFlexibility) {
    auto* group = MakeGroup<HorizontalLayoutGroup>();
    group->padding = {};
    group->spacing = 0;
    group->childForceExpandWidth = false;
    RectTransform* a = Child("a", {10, 10});
    RectTransform* b = Child("b", {10, 10});
    auto* ea = a->gameObject().AddComponent<LayoutElement>();
    ea->preferredWidth = 50;
    ea->flexibleWidth = 1;
    auto* eb = b->gameObject().AddComponent<LayoutElement>();
    eb->preferredWidth = 50;
    eb->flexibleWidth = 3;
    // Preferred widths take 100 of 300. The spare 200 splits 1 to 3, giving 50 + 50 = 100 and 50 +
    // 150 = 200.
    ui().UpdateLayout();
    EXPECT_EQ(a->GetWorldRect(), Rect(100, 100, 100, 400));
    EXPECT_EQ(b->GetWorldRect(), Rect(200, 100, 200, 400));

    // Short of room, children shrink from preferred towards minimum.
    for (LayoutElement* e : {ea, eb}) {
        // Axis 0 is the width. Preferred widths total 400 and minimums 200, so the 300 available
        // lies halfway between and both children get 150.
        e->SetMinSize(0, 100);
        e->SetPreferredSize(0, 200);
    }
    ui().UpdateLayout();
    EXPECT_FLOAT_EQ(a->GetWorldRect().width, 150);
    EXPECT_FLOAT_EQ(b->GetWorldRect().xMin(), 250);
}

TEST_F(LayoutTest, FitterSizesContentToItsRows) {
    auto* group = MakeGroup<VerticalLayoutGroup>();
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    RectTransform* content_ = content->GetComponent<RectTransform>();
    content_->SetPivot({0, 1}); // grows downwards from its top
    // Moving the pivot from the bottom edge to the top keeps the anchored position, so adding the
    // height of 400 puts the top back at 500. The fitter then changes the height with that edge
    // fixed.
    content_->SetAnchoredPosition(content_->anchoredPosition() + Vector2(0, 400));
    for (int i = 0; i < 4; ++i)
        Child("row", {10, 10})->gameObject().AddComponent<LayoutElement>()->preferredHeight = 40;
    ui().UpdateLayout();
    EXPECT_EQ(content_->GetWorldRect(), Rect(100, 500 - (20 + 4 * 40 + 3 * 5 + 20), 300, 215));
}

// A 200-tall masked view over 600-tall content, which leaves 400 units of scroll travel. The
// members build on one another in declaration order: MakeContent needs view and scroll, and row
// needs content.
class ScrollTest : public UiTest {
protected:
    GameObject* view = &ImageAt("view", {100, 100, 200, 200})->gameObject();
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    RectTransform* content = MakeContent();
    Button* row = ButtonAt("row", {100, 250, 200, 50}, &content->gameObject());

    RectTransform* MakeContent() {
        view->AddComponent<RectMask>();
        auto* rt = Widget("content", {100, -300, 200, 600}, view)->GetComponent<RectTransform>();
        rt->SetPivot({0, 1});
        rt->SetAnchoredPosition(rt->anchoredPosition() +
                                Vector2(0, 600)); // top edge on the view's top edge
        scroll->content = Handle<RectTransform>(rt);
        scroll->horizontal = false;
        scroll->movementType = ScrollMovement::Clamped;
        // Without inertia the content stops where the drag leaves it, so the tests can expect
        // exact positions.
        scroll->inertia = false;
        return rt;
    }
    float ContentTop() const { return content->GetWorldRect().yMax(); }
};

TEST_F(ScrollTest, WheelScrollsWithinTheContent) {
    // A normalized position of 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    input.MovePointer({200, 200});
    input.Wheel(-3); // towards the player: further down the list
    harness.Step();
    // Three notches move the content up 60, or 20 units a notch.
    EXPECT_FLOAT_EQ(ContentTop(), 300 + 60);
    // A hundred notches would be 2000 units, far past either end, so this and the opposite turn
    // below test the clamping.
    input.Wheel(-100);
    harness.Step();
    EXPECT_FLOAT_EQ(ContentTop(), 300 + 400); // the bottom reached, no further
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    input.Wheel(100);
    harness.Step();
    EXPECT_FLOAT_EQ(ContentTop(), 300);
}

// A drag that starts on a button in the list scrolls and does not click it.
TEST_F(ScrollTest, DragFromARowScrollsInsteadOfClicking) {
    int clicks = 0;
    row->onClick.AddListener([&] { ++clicks; });
    // Starts inside the row, which covers y 250 to 300, and travels 100 up. The content follows
    // the full distance, from 300 to 400.
    input.Drag({200, 280}, {200, 380}, 4);
    harness.Step(6);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(ContentTop(), 400);
    EXPECT_FALSE(row->isPointerDown());

    // A small wobble under the drag threshold is still a tap.
    scroll->SetVerticalNormalizedPosition(1);
    // Back at the top, the row lies under the pointer's starting point again, as the tap below
    // needs.
    EXPECT_FLOAT_EQ(ContentTop(), 300);
    // Three units on both axes is a move of about 4.2.
    input.Drag({200, 280}, {203, 283}, 2);
    harness.Step(4);
    EXPECT_EQ(clicks, 1);
}

} // namespace
