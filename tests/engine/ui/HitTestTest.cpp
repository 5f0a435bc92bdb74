#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class HitTestTest : public UiTest {};

TEST_F(HitTestTest, LaterSiblingsAndChildrenAreOnTop) {
    Image* back = ImageAt("back", {100, 100, 200, 200});
    Image* front = ImageAt("front", {150, 150, 200, 200});
    Image* badge = ImageAt("badge", {160, 160, 20, 20}, &back->gameObject());

    EXPECT_EQ(ui().Raycast({200, 200}), &front->gameObject());
    EXPECT_EQ(ui().Raycast({120, 120}), &back->gameObject());
    // The badge is drawn after its parent but before the parent's later sibling.
    EXPECT_EQ(ui().Raycast({170, 170}), &front->gameObject());

    front->transform().SetAsFirstSibling();
    EXPECT_EQ(ui().Raycast({200, 200}), &back->gameObject());
    EXPECT_EQ(ui().Raycast({170, 170}), &badge->gameObject());
    const std::vector<GameObject*> all = ui().RaycastAll({170, 170});
    EXPECT_EQ(all, (std::vector<GameObject*>{&badge->gameObject(), &back->gameObject(),
                                             &front->gameObject()}));
}

TEST_F(HitTestTest, OnlyLiveRaycastTargetsCount) {
    Image* back = ImageAt("back", {0, 0, 400, 400});
    Image* front = ImageAt("front", {0, 0, 400, 400});
    front->raycastTarget = false;
    EXPECT_EQ(ui().Raycast({10, 10}), &back->gameObject());
    front->raycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(ui().Raycast({10, 10}), &back->gameObject());
    back->gameObject().SetActive(false);
    EXPECT_EQ(ui().Raycast({10, 10}), nullptr);
    // Rectangles are half-open: the far edges are outside.
    front->SetEnabled(true);
    EXPECT_EQ(ui().Raycast({400, 10}), nullptr);
    EXPECT_EQ(ui().Raycast({399.5f, 0}), &front->gameObject());
}

TEST_F(HitTestTest, CanvasesStackBySortingOrder) {
    GameObject* overlay = MakeCanvas("Overlay", 5);
    Image* top = ImageAt("top", {0, 0, 100, 100}, overlay);
    GameObject* underlay = MakeCanvas("Underlay", -1);
    ImageAt("bottom", {0, 0, 100, 100}, underlay);
    ImageAt("middle", {0, 0, 100, 100});
    EXPECT_EQ(ui().Raycast({50, 50}), &top->gameObject());
    overlay->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui().Raycast({50, 50})->GetName(), "middle");
}

TEST_F(HitTestTest, MaskCutsOffWhatLiesOutside) {
    GameObject* viewport = &ImageAt("viewport", {100, 100, 100, 100})->gameObject();
    viewport->AddComponent<RectMask>();
    Image* row = ImageAt("row", {100, 150, 300, 30}, viewport);
    EXPECT_EQ(ui().Raycast({150, 160}), &row->gameObject());
    EXPECT_EQ(ui().Raycast({250, 160}), nullptr); // outside the viewport: hidden, not hit
    viewport->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(ui().Raycast({250, 160}), &row->gameObject());
}

// A full-screen image with raycast target on (a modal backdrop) takes the click meant for
// the button under it; switching its raycasts off through a group lets the click through.
TEST_F(HitTestTest, FullScreenImageSwallowsTheClick) {
    Button* button = ButtonAt("button", {100, 100, 200, 80});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Image* backdrop = ImageAt("backdrop", {0, 0, 1280, 720});
    backdrop->SetColor(Color::clear); // invisible still blocks

    Click({150, 120});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui().IsPointerOverUi());

    backdrop->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click({150, 120});
    EXPECT_EQ(clicks, 1);

    // A group high up lets the pointer through its whole subtree.
    backdrop->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui().IsPointerOverUi());
}

} // namespace
