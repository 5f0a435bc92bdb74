/*
 * Runs the fading toast line and the interaction prompt on small panels built by hand in a test
 * world. The toast tests write a line with Log, step the harness through fade-in, hold and
 * fade-out, and read the canvas group's alpha and the label's text; two of them write again midway
 * to see which fade wins. The prompt test switches its panel on and off through Display and Hide,
 * with a player preference deciding whether Display does anything.
 */
#include <gtest/gtest.h>

#include "engine/platform/TestHarness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/InteractMessage.h"
#include "game/UI/Message.h"

using namespace Veltrane::Marlowick;

namespace {

class ToastTest : public ::testing::Test {
protected:
    // The panel stays off while it is put together, so the message starts up with its canvas group
    // and child label already in place.
    ToastTest() {
        engine::GameObject* panel = h.world.CreateObject("Toast");
        panel->SetActive(false);
        panel->AddComponent<engine::CanvasGroup>();
        engine::GameObject* text = h.world.CreateObject("Text");
        text->transform().SetParent(&panel->transform());
        text->AddComponent<engine::Label>();
        message = panel->AddComponent<Message>();
        panel->SetActive(true);
    }
    float Alpha() const { return message->canvasGroup()->alpha(); }
    const std::string& Text() const { return message->messageText()->text(); }

    engine::TestHarness h;
    Message* message = nullptr;
};

TEST_F(ToastTest, StartsHiddenThenFadesInHoldsAndFadesOut) {
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(Text(), "");
    message->Log("Checkout successful!");
    EXPECT_EQ(Text(), "<color=#FFFFFFFF>Checkout successful!");
    struct Sample {
        double at;
        float alpha;
    };
    // 0.5 s in, 2 s hold, 0.5 s out; tweens start counting on the frame after they begin.
    const Sample samples[] = {{0.54, 1.0f}, {1.5, 1.0f}, {2.5, 1.0f}, {3.1, 0.0f}};
    // Sample times count from the Log call, so each step covers just the difference: 0.54, 0.96,
    // 1.0 and 0.6 s.
    double now = 0;
    for (const Sample& s : samples) {
        h.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(Alpha(), s.alpha, 1e-4) << s.at;
    }
    EXPECT_EQ(Text(), "<color=#FFFFFFFF>Checkout successful!") << "the text stays after the fade";
}

TEST_F(ToastTest, ColoursAreWrittenAsEightHexDigits) {
    message->Log("You don't have enough money!", Message::Red);
    EXPECT_EQ(Text(), "<color=#FF0000FF>You don't have enough money!");
    message->Log("Level Up!", Message::Yellow);
    EXPECT_EQ(Text(), "<color=#FFEB04FF>Level Up!");
    message->Log("Store Name Is Change", Message::Green);
    EXPECT_EQ(Text(), "<color=#00FF00FF>Store Name Is Change");
}

TEST_F(ToastTest, ANewLineDuringTheHoldCancelsThePendingFadeOut) {
    message->Log("first");
    h.StepSeconds(2.0);
    message->Log("second", std::nullopt, 2.0f);
    // This is 4.4 s after the first line, which alone would have faded out by 3.0. The second line
    // holds until about 2.0 + 0.5 + 2.0 = 4.5, so it is still opaque.
    h.StepSeconds(2.4); // the first line would have gone by now
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4);
    EXPECT_EQ(Text(), "<color=#FFFFFFFF>second");
    h.StepSeconds(1.0);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4);
}

TEST_F(ToastTest, ANewLineDuringTheFadeOutFadesBackInFromThere) {
    message->Log("first", std::nullopt, 0.0f);
    // With no hold the fade-out runs from about 0.5 to 1.0 s, so alpha is near 0.4 here.
    h.StepSeconds(0.8); // faded in, now fading out
    const float mid = Alpha();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    message->Log("again");
    h.Step();
    // A fade-in restarted from zero, or an old fade-out still running, would drop alpha below mid.
    EXPECT_GE(Alpha(), mid);
    h.StepSeconds(0.6);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4);
}

TEST(InteractMessage, ShowsOnlyWhileThePlayerAllowsPrompts) {
    engine::TestHarness h;
    engine::GameObject* panel = h.world.CreateObject("Prompt");
    panel->SetActive(false);
    engine::GameObject* text = h.world.CreateObject("Text");
    text->transform().SetParent(&panel->transform());
    text->AddComponent<engine::Label>();
    auto* prompt = panel->AddComponent<InteractMessage>();
    panel->SetActive(true);
    EXPECT_FALSE(panel->activeSelf()) << "hidden once created";

    prompt->Display("Tap to pick up this box"); // absent preference counts as shown
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(prompt->messageText()->text(), "Tap to pick up this box");

    engine::PlayerPrefs::SetInt("Display Interact Message", 0);
    // The panel is still up from the first prompt, so the unchanged text shows that Display gave
    // up before writing.
    prompt->Display("Hold to move this furniture around the store");
    EXPECT_EQ(prompt->messageText()->text(), "Tap to pick up this box") << "left as it was";
    prompt->Hide();
    prompt->Hide();
    EXPECT_FALSE(panel->activeSelf());
    prompt->Display("anything");
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
