// The draw lists kept between frames: after every kind of change to what a small set of
// widgets draws, the kept lists equal lists built from scratch, and with nothing changed no
// canvas is built again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/DrawListMatch.h"

using namespace uitest;

namespace {

// Two canvases: the HUD with a faded panel (a label, a filled icon), a masked strip, a
// button, a toggle, a slider, a scroll view and a row of labels laid out by a group; and a
// small overlay canvas drawn above it, scaled with the screen.
class DrawCacheScene : public UiTest {
public:
    using UiTest::canvas;
    using UiTest::ImageAt;
    using UiTest::input;
    using UiTest::MakeCanvas;
    using UiTest::ui;

    // These initializers run in the order of declaration, so a parent must stay above the widgets
    // that name it. They run before SetUp, which only configures what exists by then.
    GameObject* panel = Widget("panel", {50, 400, 400, 200});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    Image* backdrop = panel->AddComponent<Image>();
    Label* label = Widget("label", {60, 500, 300, 80}, panel)->AddComponent<Label>();
    Image* icon = ImageAt("icon", {380, 420, 50, 50}, panel);
    GameObject* strip = Widget("strip", {500, 400, 200, 50});
    // The image spans x 450 to 750 and the strip 500 to 700, so it sticks out by 50 on both sides
    // and the mask has something to cut off.
    Image* inStrip = ImageAt("in strip", {450, 410, 300, 30}, strip);
    Button* button = ButtonAt("button", {800, 400, 100, 40});
    GameObject* toggleObject = Widget("toggle", {950, 400, 40, 40});
    Image* check = ImageAt("check", {955, 405, 30, 30}, toggleObject);
    // This and the two pointers below stay null until MakeSlider and MakeScroll run in SetUp.
    Slider* slider = nullptr;
    Image* sliderFill = nullptr;
    ScrollRect* scroll = nullptr;
    GameObject* row = Widget("row", {50, 100, 600, 40});
    std::vector<Label*> cells;
    // Order 1 puts this canvas above the HUD.
    GameObject* overlay = MakeCanvas("Overlay", 1);
    Image* badge = nullptr;

    // Gives each widget a state that the changes further down can visibly alter, then steps one
    // frame so that tests begin from a scene that has been updated.
    void SetUp() override {
        group->SetAlpha(0.8f);
        backdrop->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
        // The colour tag is there so that turning rich text off changes what the label draws.
        label->SetText("Hello\n<color=red>store</color>");
        label->SetFontSize(24);
        // The fill settings matter to a Filled image, and the several fill changes in the table
        // depend on this type.
        icon->SetType(ImageType::Filled);
        icon->SetFillAmount(0.6f);
        strip->AddComponent<RectMask>();
        toggleObject->AddComponent<Image>();
        auto* toggle = toggleObject->AddComponent<Toggle>();
        toggle->graphic = Handle<Graphic>(check);
        MakeSlider();
        MakeScroll();
        auto* line = row->AddComponent<HorizontalLayoutGroup>();
        line->childForceExpandWidth = false;
        for (const char* text : {"Apples", "$1.99", "x4"}) {
            // The size given here is a placeholder; the row's layout group arranges the cells.
            Label* cell = Widget("cell", {0, 0, 10, 10}, row)->AddComponent<Label>();
            cell->SetText(text);
            cell->SetFontSize(20);
            cell->SetWordWrap(false);
            cells.push_back(cell);
        }
        badge = ImageAt("badge", {1100, 600, 60, 60}, overlay);
        // Scaled by the screen, so the screen's size reaches what it draws.
        overlay->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        harness.Step();
    }

protected:
    void MakeSlider() {
        GameObject* go = Widget("slider", {700, 300, 200, 20});
        go->AddComponent<Image>();
        sliderFill = ImageAt("fill", {700, 300, 200, 20}, go);
        slider = go->AddComponent<Slider>();
        // The slider drives the fill image through this handle, so the handle is set before the
        // value.
        slider->fillRect = Handle<RectTransform>(sliderFill->rectTransform());
        slider->SetValue(0.3f);
    }

    void MakeScroll() {
        GameObject* view = Widget("view", {950, 100, 200, 200});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        // The content is 600 high in a view of 200, with both reaching up to y = 300. That leaves
        // 400 to scroll, which the two scroll changes need.
        GameObject* content = Widget("content", {950, -300, 200, 600}, view);
        for (int i = 0; i < 6; ++i)
            ImageAt("item", {950, -300 + 100.0f * float(i), 200, 90}, content);
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = Handle<RectTransform>(content->GetComponent<RectTransform>());
        scroll->horizontal = false;
        scroll->movementType = ScrollMovement::Clamped;
    }

public:
    // The lists as the window would draw them this frame, compared with a fresh build.
    void ExpectKeptListsMatch(const std::string& what) {
        // The fresh list is one list for all canvases, while DrawLists keeps one per canvas. They
        // are joined before the comparison, so the order of the canvases is checked too.
        UiDrawList fresh;
        ui().BuildDrawList(fresh);
        EXPECT_TRUE(testsupport::SameDrawList(testsupport::Joined(ui().DrawLists()), fresh))
            << what;
    }

    // Returned by value, so a list taken before a change can still be compared after it.
    UiDrawList Fresh() {
        UiDrawList list;
        ui().BuildDrawList(list);
        return list;
    }
};

// One row of the table: the name goes into failure messages, and the function is run on a scene
// that has already been set up.
struct Change {
    const char* name;
    std::function<void(DrawCacheScene&)> apply;
};

class DrawCacheTest : public DrawCacheScene {
public:
    // Gtest leaves TestBody pure virtual. The empty override lets the table test create this class
    // as an ordinary object, once per change.
    void TestBody() override {}
    void Run(const Change& change) {
        // Gtest does not run this object, so SetUp has to be called by hand.
        SetUp();
        Check(change);
    }

private:
    // Applies the change, steps a frame and checks the kept lists against a fresh build;
    // the change must alter what is drawn, or it would prove nothing.
    void Check(const Change& change) {
        // The first call fills the kept lists, and the idle step and second call show that they
        // are reused. Without this a canvas still waiting for its first build could hide a change
        // that fails to mark it.
        ui().DrawLists();
        harness.Step();
        ui().DrawLists();
        // The count belongs to the latest DrawLists call, so it must be read before the next one.
        EXPECT_EQ(ui().rebuiltCanvases(), 0) << change.name << ": nothing changed yet";
        const UiDrawList before = Fresh();
        change.apply(*this);
        harness.Step();
        ExpectKeptListsMatch(change.name);
        // Compares two fresh builds, so this judges the change itself and not the cache.
        EXPECT_FALSE(testsupport::SameDrawList(before, Fresh()))
            << change.name << ": the change draws nothing different";
        // A second look one frame on, for changes whose effect on other widgets arrives with a
        // later update.
        harness.Step();
        ExpectKeptListsMatch(std::string(change.name) + ", a frame later");
    }
};

std::shared_ptr<Texture> SmallTexture() {
    // A small texture made in memory, so the sprite changes need no asset to load.
    return std::make_shared<Texture>(4, 2, Color32{10, 200, 30, 255});
}

// Each entry runs on a scene of its own, so entries do not build on one another and their order is
// free. A new setter or component that affects drawing should get an entry here: a missed rebuild
// shows up as a difference between the kept and the fresh lists.
const Change changes[] = {
    // Colours and alphas.
    {"image colour", [](DrawCacheScene& s) { s.backdrop->SetColor(Color::red); }},
    {"label alpha", [](DrawCacheScene& s) { s.label->SetAlpha(0.5f); }},
    {"canvas group alpha", [](DrawCacheScene& s) { s.group->SetAlpha(0.3f); }},
    {"nested group ignores its parents",
     [](DrawCacheScene& s) {
         // The panel's group has alpha 0.8. With its own group ignoring the parents, the icon no
         // longer takes that factor.
         auto* inner = s.icon->gameObject().AddComponent<CanvasGroup>();
         inner->SetIgnoreParentGroups(true);
     }},
    {"button tint when it is turned off",
     [](DrawCacheScene& s) { s.button->SetInteractable(false); }},
    {"button tint under the pointer",
     [](DrawCacheScene& s) {
         // Inside the button, which covers x 800 to 900 and y 400 to 440. The change reaches the
         // button's graphic through the input step and not through a setter.
         s.input.MovePointer({850, 420});
     }},
    // Images.
    {"sprite",
     [](DrawCacheScene& s) {
         Sprite sprite;
         sprite.runtimeTexture = SmallTexture();
         s.icon->SetSprite(sprite);
     }},
    {"fill amount", [](DrawCacheScene& s) { s.icon->SetFillAmount(0.2f); }},
    {"fill method", [](DrawCacheScene& s) { s.icon->SetFillMethod(FillMethod::Horizontal); }},
    {"fill origin", [](DrawCacheScene& s) { s.icon->SetFillOrigin(2); }},
    {"fill direction", [](DrawCacheScene& s) { s.icon->SetFillClockwise(false); }},
    {"image type", [](DrawCacheScene& s) { s.icon->SetType(ImageType::Simple); }},
    {"preserve aspect",
     [](DrawCacheScene& s) {
         Sprite sprite;
         sprite.runtimeTexture = SmallTexture();
         s.backdrop->SetSprite(sprite);
         s.backdrop->SetPreserveAspect(true);
     }},
    // Labels.
    {"text", [](DrawCacheScene& s) { s.label->SetText("Goodbye"); }},
    {"font", [](DrawCacheScene& s) { s.label->SetFont(FontFace::Mono); }},
    {"font size", [](DrawCacheScene& s) { s.label->SetFontSize(30); }},
    {"alignment", [](DrawCacheScene& s) { s.label->SetAlignment(TextAlign::Right); }},
    {"vertical alignment",
     [](DrawCacheScene& s) { s.label->SetVerticalAlignment(TextVerticalAlign::Bottom); }},
    {"rich text off", [](DrawCacheScene& s) { s.label->SetRichText(false); }},
    {"line spacing", [](DrawCacheScene& s) { s.label->SetLineSpacing(2); }},
    {"text in a laid out row", [](DrawCacheScene& s) { s.cells[0]->SetText("Green apples"); }},
    {"group spacing",
     [](DrawCacheScene& s) { s.row->GetComponent<HorizontalLayoutGroup>()->SetSpacing(30); }},
    // Widgets that move what they drive.
    {"slider value", [](DrawCacheScene& s) { s.slider->SetValue(0.9f); }},
    {"toggle off",
     [](DrawCacheScene& s) { s.toggleObject->GetComponent<Toggle>()->SetIsOn(false); }},
    {"scroll offset", [](DrawCacheScene& s) { s.scroll->SetVerticalNormalizedPosition(0.0f); }},
    {"scroll by the wheel",
     [](DrawCacheScene& s) {
         // The pointer has to be over the view, x 950 to 1150 and y 100 to 300, for the wheel to
         // reach it.
         s.input.MovePointer({1000, 200});
         s.input.Wheel(-3);
     }},
    {"mask off", [](DrawCacheScene& s) { s.strip->GetComponent<RectMask>()->SetEnabled(false); }},
    {"mask resized",
     [](DrawCacheScene& s) {
         // Alters the mask's rectangle and not the image's, so the cached canvas has to notice a
         // new clip area.
         s.strip->GetComponent<RectTransform>()->SetSizeDelta({100, 50});
     }},
    // Rectangles and transforms.
    {"anchored position",
     [](DrawCacheScene& s) {
         s.icon->rectTransform()->SetAnchoredPosition({10, 10});
     }},
    {"size",
     [](DrawCacheScene& s) {
         s.icon->rectTransform()->SetSizeDelta({80, 20});
     }},
    {"pivot",
     [](DrawCacheScene& s) {
         s.icon->rectTransform()->SetPivot({1, 1});
     }},
    {"anchors", [](DrawCacheScene& s) { s.label->rectTransform()->Stretch(); }},
    {"scale",
     [](DrawCacheScene& s) {
         s.icon->transform().SetLocalScale({2, 2, 1});
     }},
    {"parent's scale",
     [](DrawCacheScene& s) {
         // Nothing is set on the label or the icon, yet both are drawn narrower. A change to a
         // transform has to reach the graphics below it.
         s.panel->transform().SetLocalScale({0.5f, 1, 1});
     }},
    // Objects and components coming and going.
    {"object hidden", [](DrawCacheScene& s) { s.icon->gameObject().SetActive(false); }},
    {"parent hidden", [](DrawCacheScene& s) { s.panel->SetActive(false); }},
    {"graphic turned off", [](DrawCacheScene& s) { s.backdrop->SetEnabled(false); }},
    {"graphic added", [](DrawCacheScene& s) { s.row->AddComponent<Image>(); }},
    {"object destroyed", [](DrawCacheScene& s) { Destroy(&s.icon->gameObject()); }},
    {"object created",
     [](DrawCacheScene& s) {
         // No parent is given, unlike the other images placed in the table.
         s.ImageAt("new", {10, 10, 30, 30});
     }},
    {"reparented",
     [](DrawCacheScene& s) { s.icon->transform().SetParent(&s.strip->transform(), false); }},
    {"moved to another canvas",
     [](DrawCacheScene& s) { s.badge->transform().SetParent(&s.panel->transform(), false); }},
    {"sibling order", [](DrawCacheScene& s) { s.icon->transform().SetAsFirstSibling(); }},
    // Canvases and the screen.
    {"canvas turned off", [](DrawCacheScene& s) { s.overlay->SetActive(false); }},
    {"canvas added",
     [](DrawCacheScene& s) {
         // The new canvas has order 2, above the overlay's 1. It gets an image because an empty
         // canvas would draw nothing and the change would fail the check for a visible difference.
         GameObject* another = s.MakeCanvas("Another", 2);
         s.ImageAt("mark", {0, 0, 20, 20}, another);
     }},
    {"canvas order",
     [](DrawCacheScene& s) { s.overlay->GetComponent<Canvas>()->sortingOrder = -1; }},
    {"canvas scaling",
     [](DrawCacheScene& s) { s.canvas->GetComponent<Canvas>()->constantScaleFactor = 2; }},
    {"screen size",
     [](DrawCacheScene& s) {
         // The overlay scales with the screen, so its badge has to be drawn anew although no
         // widget was touched.
         s.ui().SetScreenSize({1000, 600});
     }},
};

TEST(DrawCacheTest, EveryKindOfChangeIsDrawn) {
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Created inside the loop, so each scene is destroyed before the next one is set up.
        DrawCacheTest scene;
        scene.Run(change);
    }
}

// Only the canvas where something changed is built again.
TEST_F(DrawCacheScene, AChangeRebuildsOnlyItsCanvas) {
    // Fills the kept lists and shows that an idle frame rebuilds nothing, so the counts below come
    // from the changes alone.
    ui().DrawLists();
    harness.Step();
    ui().DrawLists();
    EXPECT_EQ(ui().rebuiltCanvases(), 0);
    badge->SetColor(Color::green);
    // No frame is stepped after the colour is set: the setter alone has to mark the canvas for
    // rebuilding.
    ui().DrawLists();
    // The badge is on the overlay, so one rebuild means that the larger HUD canvas was kept.
    EXPECT_EQ(ui().rebuiltCanvases(), 1);
    ExpectKeptListsMatch("overlay changed");
    // The same value set again changes nothing.
    badge->SetColor(Color::green);
    // These two setters belong to the HUD canvas and the badge to the overlay, so the zero below
    // covers both canvases.
    label->SetText(label->text());
    group->SetAlpha(group->alpha());
    ui().DrawLists();
    EXPECT_EQ(ui().rebuiltCanvases(), 0);
}

// A colour tween and a fade are seen on every frame they run.
TEST_F(DrawCacheScene, TweensAreDrawnEveryFrame) {
    // The three tweens run together on the same canvas. The group's fade also changes how the
    // label and the icon below it are drawn, and the icon's fill grows from 0.6 to 1 at the same
    // time.
    TweenColor(*backdrop, Color::blue, 0.25f);
    TweenFade(*group, 0.0f, 0.25f);
    TweenFillAmount(*icon, 1.0f, 0.25f);
    for (int frame = 0; frame < 20; ++frame) {
        harness.Step();
        // Compared after every step, because a tween that wrote its value without marking the
        // canvas would leave an old frame in the kept lists.
        ExpectKeptListsMatch("frame " + std::to_string(frame));
    }
}

} // namespace
