#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/UiTweens.h"

using namespace uitest;

namespace {

class ToggleTest : public UiTest {
protected:
    GameObject* go = Widget("toggle", {100, 100, 40, 40});
    Image* box = go->AddComponent<Image>();
    Image* check = ImageAt("check", {105, 105, 30, 30}, go);
    Toggle* toggle = go->AddComponent<Toggle>();
    std::vector<bool> changes;

    void SetUp() override {
        toggle->graphic = Handle<Graphic>(check);
        toggle->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    }
};

TEST_F(ToggleTest, ClickFlipsAndNotifiesSilentSetDoesNot) {
    EXPECT_TRUE(toggle->isOn());
    Click({110, 110}); // on the check mark: the click goes up to the toggle
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Click({110, 110});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false); // no change, no call
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(check->enabled());
    toggle->SetInteractable(false);
    Click({110, 110});
    EXPECT_FALSE(toggle->isOn());
}

class DropdownTest : public UiTest {
protected:
    Dropdown* dropdown = MakeDropdown();
    std::vector<int> changes;

    Dropdown* MakeDropdown() {
        GameObject* go = Widget("dropdown", {100, 400, 200, 40});
        go->AddComponent<Image>();
        auto* caption = Widget("caption", {100, 400, 200, 40}, go)->AddComponent<Label>();
        auto* d = go->AddComponent<Dropdown>();
        d->captionText = Handle<Label>(caption);
        d->AddOptions({"Low", "Medium", "High"});
        d->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        return d;
    }
};

TEST_F(DropdownTest, OpensAListAndChoosesFromIt) {
    EXPECT_EQ(dropdown->captionText->text(), "Low");
    Click({150, 420});
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list hangs below the dropdown, one row of itemHeight per option, over the rest.
    const auto* list = dropdown->listObject()->GetComponent<RectTransform>();
    EXPECT_EQ(list->GetWorldRect(), Rect(100, 400 - 120, 200, 120));
    EXPECT_EQ(ui().Raycast({150, 300})->transform().parent(), &list->transform());

    Click({150, 300}); // the third row
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text(), "High");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    harness.Step(); // the list objects go at the end of the frame
    EXPECT_FALSE(dropdown->IsExpanded());

    // A click outside closes it without a choice.
    Click({150, 420});
    Click({900, 100});
    harness.Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(changes.size(), 1u);
    dropdown->SetValueWithoutNotify(0);
    dropdown->SetValue(7); // past the end: the last option
    EXPECT_EQ(changes, (std::vector<int>{2, 2}));
}

TEST_F(DropdownTest, FadesThroughTheWidgetTweens) {
    auto* group = dropdown->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    TweenFade(*group, 1, 0.5f);
    harness.StepSeconds(0.5);
    harness.Step();
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

} // namespace
