// The layout runs only where something it reads changed. Each change below must move what
// a full pass over the canvas would move: after the frame, a full pass finds nothing left to
// do. A change the tracker missed shows as a rectangle the full pass still moves.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

struct Row {
    GameObject* object = nullptr;
    Label* name = nullptr;
    Label* price = nullptr;
    LayoutElement* icon = nullptr;
};

// A panel stretched over the left half of the canvas holding a list: a column of rows that
// fits its height, each row a line of a wrapping name, a price and an icon.
class LayoutTrackerTest : public UiTest {
protected:
    RectTransform* panel = MakePanel();
    GameObject* list = MakeList();
    VerticalLayoutGroup* column = list->GetComponent<VerticalLayoutGroup>();
    std::vector<Row> rows = MakeRows(5);

    RectTransform* MakePanel() {
        auto* rt = Widget("panel", {0, 0, 10, 10})->GetComponent<RectTransform>();
        rt->SetAnchorMin(Vector2::zero);
        rt->SetAnchorMax({0.5f, 1.0f});
        rt->SetSizeDelta(Vector2::zero);
        return rt;
    }

    GameObject* MakeList() {
        GameObject* go = Widget("list", {0, 0, 10, 10}, &panel->gameObject());
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta(Vector2::zero);
        auto* group = go->AddComponent<VerticalLayoutGroup>();
        group->padding = {5, 5, 5, 5};
        group->spacing = 4;
        group->childForceExpandHeight = false;
        go->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        return go;
    }

    Row MakeRow(int i) {
        Row row;
        row.object = Widget("row", {0, 0, 10, 10}, list);
        auto* line = row.object->AddComponent<HorizontalLayoutGroup>();
        line->spacing = 2;
        line->childForceExpandWidth = false;
        row.name = Widget("name", {0, 0, 10, 10}, row.object)->AddComponent<Label>();
        row.name->SetText("Product " + std::to_string(i));
        row.name->SetFontSize(20);
        row.name->gameObject().AddComponent<LayoutElement>()->flexibleWidth = 1;
        row.price = Widget("price", {0, 0, 10, 10}, row.object)->AddComponent<Label>();
        row.price->SetText("$1.99");
        row.price->SetFontSize(20);
        row.price->SetWordWrap(false);
        Image* icon = ImageAt("icon", {0, 0, 10, 10}, row.object);
        row.icon = icon->gameObject().AddComponent<LayoutElement>();
        row.icon->preferredWidth = row.icon->preferredHeight = 30;
        return row;
    }

    std::vector<Row> MakeRows(int n) {
        std::vector<Row> out;
        for (int i = 0; i < n; ++i) out.push_back(MakeRow(i));
        return out;
    }

    std::vector<Rect> Rectangles() const {
        std::vector<Rect> out;
        for (const RectTransform* rt : canvas->GetComponentsInChildren<RectTransform>())
            out.push_back(rt->GetWorldRect());
        return out;
    }

    // What a pass over the whole canvas, ignoring what the tracker knows, would still move.
    std::vector<Rect> AfterFullPass() {
        UiLayout::Run(*canvas, canvas->GetComponent<Canvas>()->RootSpace().rect.size());
        return Rectangles();
    }

    int RelaidRoots() { return UiSystem::Of(harness.world).layout().relaidRoots(); }
};

TEST_F(LayoutTrackerTest, EveryChangeTheLayoutReadsIsLaidOutInTheSameFrame) {
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const std::string longName = "A product name long enough to wrap over three lines or more";
    const Case cases[] = {
        {"a name that wraps makes its row taller", [&] { rows[1].name->SetText(longName); }},
        {"a wider price narrows the name", [&] { rows[1].price->SetText("$12,345.67"); }},
        {"a bigger font", [&] { rows[3].name->SetFontSize(32); }},
        {"a hidden row leaves no gap", [&] { rows[2].object->SetActive(false); }},
        {"and shown again takes its place", [&] { rows[2].object->SetActive(true); }},
        {"a row moved to the top", [&] { rows[4].object->transform().SetAsFirstSibling(); }},
        {"an element turned off", [&] { rows[0].icon->SetEnabled(false); }},
        {"a label turned off sizes its row without it", [&] { rows[2].name->SetEnabled(false); }},
        {"an element's size", [&] { rows[3].icon->SetPreferredSize(1, 60); }},
        {"the group's spacing", [&] { column->SetSpacing(12); }},
        {"the group's padding",
         [&] {
             column->SetPadding({5, 5, 40, 5});
         }},
        {"side padding narrows every row, so names wrap again",
         [&] {
             column->SetPadding({60, 60, 40, 5});
         }},
        {"a row's group turned off",
         [&] { rows[1].object->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false); }},
        {"and on again",
         [&] { rows[1].object->GetComponent<HorizontalLayoutGroup>()->SetEnabled(true); }},
        {"a row added", [&] { rows.push_back(MakeRow(9)); }},
        {"a row destroyed", [&] { harness.world.DestroyImmediate(rows[0].object); }},
        {"a row taken out of the list",
         [&] { rows[3].object->transform().SetParent(&panel->transform(), false); }},
        {"and changed while outside", [&] { rows[3].name->SetText(longName); }},
        {"and put back", [&] { rows[3].object->transform().SetParent(&list->transform(), false); }},
        {"a placed row pushed away by hand",
         [&] {
             RectTransform* rt = rows[2].object->GetComponent<RectTransform>();
             rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2(0, 50));
         }},
        {"the panel resized",
         [&] {
             panel->SetAnchorMax({0.3f, 1.0f});
         }},
        {"the canvas resized",
         [&] {
             ui().SetScreenSize({900, 720});
         }},
    };
    harness.Step();
    for (const Case& c : cases) {
        c.apply();
        harness.Step();
        EXPECT_GT(RelaidRoots(), 0) << c.change;
        const std::vector<Rect> laidOut = Rectangles();
        EXPECT_EQ(AfterFullPass(), laidOut) << c.change;
        harness.Step();
        EXPECT_EQ(RelaidRoots(), 0) << c.change << ": laid out again with nothing changed";
    }
}

TEST_F(LayoutTrackerTest, ChangesTheLayoutDoesNotReadCostNothing) {
    harness.Step();
    const std::vector<Rect> before = Rectangles();
    // Moving the whole list (as a scroll view does), tinting, a label's colour, a widget
    // under a row that no group arranges.
    RectTransform* listRect = list->GetComponent<RectTransform>();
    listRect->SetAnchoredPosition(listRect->anchoredPosition() + Vector2(0, 30));
    rows[1].name->SetColor(Color::red);
    GameObject* badge = Widget("badge", {0, 0, 8, 8}, &rows[1].name->gameObject());
    badge->AddComponent<Label>()->SetText("new");
    harness.Step();
    EXPECT_EQ(RelaidRoots(), 0);
    EXPECT_FLOAT_EQ(Rectangles()[2].y, before[2].y + 30); // the list itself moved
}

// Rows built under an inactive panel are laid out when the panel shows, and a list nested in
// a row of another list (a group moved under a group) is laid out as part of it.
TEST_F(LayoutTrackerTest, ListsShownOrNestedLater) {
    GameObject* second = Widget("second", {600, 0, 300, 700});
    second->SetActive(false);
    auto* group = second->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    Label* line = Widget("line", {0, 0, 10, 10}, second)->AddComponent<Label>();
    line->SetText("Shown later");
    harness.Step();
    second->SetActive(true);
    harness.Step();
    EXPECT_EQ(AfterFullPass(), Rectangles());
    EXPECT_FLOAT_EQ(line->rectTransform()->GetWorldRect().width, 300);

    second->transform().SetParent(&rows[0].object->transform(), false);
    harness.Step();
    EXPECT_EQ(AfterFullPass(), Rectangles());
    line->SetText("Nested and changed, long enough to wrap in its narrow new place");
    harness.Step();
    EXPECT_GT(RelaidRoots(), 0);
    EXPECT_EQ(AfterFullPass(), Rectangles());
}

} // namespace
