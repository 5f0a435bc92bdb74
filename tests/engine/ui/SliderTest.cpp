/*
 * Checks that a slider from 0 to 10 clamps, rounds and reports its value, whether set by code or
 * by a pointer on its track. The fixture's listener records each notification in a list, so the
 * tests compare both the final value and the exact sequence of reported changes. Pointer input
 * takes effect only once the harness steps a frame.
 */
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class SliderTest : public UiTest {
protected:
    // Initialised before the list below exists, so nothing may notify the listener while the
    // slider is being made; the maximum is therefore set before the listener is added.
    Slider* slider = MakeSlider();
    std::vector<float> changes;

    Slider* MakeSlider() {
        GameObject* go = Widget("slider", {100, 100, 200, 20});
        go->AddComponent<Image>();
        auto* s = go->AddComponent<Slider>();
        s->SetMaxValue(10);
        s->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        return s;
    }
};

TEST_F(SliderTest, ValueIsClampedAndRoundedWhenWhole) {
    struct Case {
        bool whole;
        float set;
        float expected;
    };
    // Clamping applies in both modes: 10.7 ends at 10, not 11.
    const Case cases[] = {
        {false, -5, 0},   {false, 15, 10},   {false, 3.3f, 3.3f}, {false, 10, 10},
        {true, 3.4f, 3},  {true, 3.6f, 4},   {true, 3.5f, 4},     {true, 2.5f, 2}, // half to even
        {true, -0.4f, 0}, {true, 10.7f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "whole " << c.whole << " set " << c.set);
        slider->SetWholeNumbers(c.whole);
        slider->SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
}

TEST_F(SliderTest, NotifiesOnlyWhenTheValueChanges) {
    slider->SetValue(5);
    slider->SetValue(5);
    slider->SetValue(20); // clamped to 10: a change
    slider->SetValue(30); // still 10: none
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(changes, (std::vector<float>{5, 10}));
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);

    // Narrowing the range moves the value, and that is a change.
    slider->SetMaxValue(1);
    // The silent 2 lies above the new maximum, so it drops to 1 and is reported.
    EXPECT_EQ(changes, (std::vector<float>{5, 10, 1}));
    slider->SetWholeNumbers(true); // 1 stays 1
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
    slider->SetWholeNumbers(true);
    GameObject* fill = Widget("fill", {100, 100, 10, 20}, &slider->gameObject());
    slider->fillRect = Handle<RectTransform>(fill->GetComponent<RectTransform>());

    // The track runs from x = 100 to 300: (150 - 100) / 200 = 0.25, times 10 is 2.5.
    input.PointerDown({150, 110}); // a quarter along
    harness.Step();
    EXPECT_FLOAT_EQ(slider->value(), 2); // 2.5 rounds to even
    input.MovePointer({250, 110});
    harness.Step();
    EXPECT_FLOAT_EQ(slider->value(), 8); // 7.5 rounds to 8
    input.MovePointer({900, 110});
    harness.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    input.PointerUp();
    harness.Step();
    EXPECT_EQ(changes, (std::vector<float>{2, 8, 10}));
    // The fill's right anchor follows the normalized value: 1 at 10, 0.5 at 5.
    EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax(), Vector2(1, 1));

    slider->SetValue(5);
    EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax(), Vector2(0.5f, 1));
}

TEST_F(SliderTest, ReversedDirectionReadsFromTheOtherEnd) {
    slider->direction = SliderDirection::RightToLeft;
    input.PointerDown({150, 110});
    harness.Step();
    // A quarter from the left is three quarters from the right: 0.75 * 10.
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
}

} // namespace
