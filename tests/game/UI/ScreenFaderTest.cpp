/*
 * Checks when a full-screen fader lets taps through, and how repeated taps unlock the debug
 * console. The fader tests lay a button under the black image, start fades, step the clock and
 * then click, so blocking is judged by whether the button hears the tap and not just by alpha. The
 * switch tests build the console and its label switched off, as in a loaded scene, then tap by
 * direct call or scripted pointer. The unlock is followed through the preferences into a second
 * world that stands for the next start.
 */
#include <gtest/gtest.h>

#include "engine/console/LogConsole.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TestHarness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Debug_Activator.h"
#include "game/UI/ScreenFader.h"

using namespace Veltrane::Marlowick;

namespace {

// Stretches the widget over its parent: anchors at opposite corners with no extra size. Passing
// false to SetParent keeps the local values instead of the world position.
engine::GameObject* FullScreenWidget(engine::World& world, const char* name,
                                     engine::GameObject& parent) {
    engine::GameObject* go = world.CreateObject(name);
    go->transform().SetParent(&parent.transform(), false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return go;
}

// The store's HUD: a button covering the screen and the fader drawn over it.
class ScreenFaderTest : public ::testing::Test {
protected:
    ScreenFaderTest() {
        engine::GameObject* canvas = h.world.CreateObject("HUD");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        // The button is created before the fader, which puts the fader on top, where it meets a
        // tap first.
        engine::GameObject* behind = FullScreenWidget(h.world, "Button", *canvas);
        behind->AddComponent<engine::Image>();
        behind->AddComponent<engine::Button>()->onClick.AddListener([this] { ++taps; });
        engine::GameObject* black = FullScreenWidget(h.world, "Fader", *canvas);
        // Starting from white shows that the fader itself turns the image black.
        black->AddComponent<engine::Image>()->SetColor(
            engine::Color::white); // as drawn in the scene
        fader = black->AddComponent<ScreenFader>();
    }

    float Alpha() const { return fader->image()->alpha(); }
    // Whether a tap reaches the button behind the fader.
    bool TapPassesThrough() {
        // Compares counts instead of testing for zero, so it can be called repeatedly in one test.
        // Each call also steps two frames, which move a running fade on and count towards the
        // times around it.
        const int before = taps;
        input.Click({640, 360});
        h.Step(2);
        return taps > before;
    }

    engine::TestHarness h;
    engine::ScriptedInput input{h.world};
    ScreenFader* fader = nullptr;
    int taps = 0;
};

TEST_F(ScreenFaderTest, TheStoreStartsBlackAndIsClearAfterOneSecond) {
    EXPECT_EQ(fader->image()->color(), (engine::Color{0, 0, 0, 1}));
    EXPECT_FALSE(TapPassesThrough());
    h.StepSeconds(0.5);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_FALSE(TapPassesThrough()) << "still catching input while it clears";
    h.StepSeconds(0.5);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);
    EXPECT_TRUE(TapPassesThrough());
}

TEST_F(ScreenFaderTest, AFadeInBlocksAtOnceAndEndsBlack) {
    // Lets the one-second opening fade finish, so the test starts from a clear screen.
    h.StepSeconds(1.1);
    fader->FadeIn(0.5f);
    // Read without stepping a frame, so blocking has to be switched on inside the call itself.
    EXPECT_TRUE(fader->image()->raycastTarget) << "before the first frame of the fade";
    EXPECT_FALSE(TapPassesThrough());
    h.StepSeconds(0.6);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    h.StepSeconds(2);
    EXPECT_FALSE(TapPassesThrough()) << "black stays blocking";
}

TEST_F(ScreenFaderTest, CallbacksRunAtCompletionAndInputReturnsOnlyAfterTheFadeOut) {
    h.StepSeconds(1.1);
    int coveredAt = -1, clearedAt = -1;
    int frame = 0;
    fader->FadeIn(1.0f, [&] { coveredAt = frame; });
    // The callback notes the frame it ran in; one second at 0.02 s a frame is about 50. The limit
    // of 60 ends the loop if it never runs.
    for (; frame < 60 && coveredAt < 0; ++frame) h.Step();
    EXPECT_NEAR(coveredAt, 50, 1);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    fader->FadeOut(1.0f, [&] { clearedAt = frame; });
    // The frame counter no longer moves, so clearedAt tells whether the callback ran, not when.
    // The checks fall at 0.9 s and, with the two frames of the tap, at about 1.14 s.
    h.StepSeconds(0.9);
    EXPECT_EQ(clearedAt, -1);
    EXPECT_FALSE(TapPassesThrough()) << "a fade-out blocks until it completes";
    h.StepSeconds(0.2);
    EXPECT_NE(clearedAt, -1);
    EXPECT_TRUE(TapPassesThrough());
}

TEST_F(ScreenFaderTest, AFadeInStartedWhenAFadeOutCompletesKeepsBlocking) {
    h.StepSeconds(1.1);
    // The fade-out has to stop blocking before it runs its callback. In the other order it would
    // undo the blocking that the new fade-in has just switched on.
    fader->FadeOut(0.2f, [this] { fader->FadeIn(0.2f); });
    h.StepSeconds(1.0);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    EXPECT_FALSE(TapPassesThrough());
}

TEST_F(ScreenFaderTest, TheLatestFadeWins) {
    h.StepSeconds(1.1);
    fader->FadeIn(1.0f);
    h.StepSeconds(0.5);
    // The fade-out ends 0.8 s after the fade-in began. A fade-in still running would go on to 1.0
    // s and leave the screen black.
    fader->FadeOut(0.3f); // ends before the fade-in would have
    h.StepSeconds(1.5);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f) << "the earlier fade-in no longer pulls";
    EXPECT_TRUE(TapPassesThrough());
}

// ---- the hidden console switch -----------------------------------------------------------------

class DebugSwitchTest : public ::testing::Test {
protected:
    // The scene as loaded: the console's object switched off, the switch pointing at it.
    Debug_Activator& LoadScene() {
        engine::GameObject* tools = h.world.CreateObject("IngameDebugConsole");
        tools->SetActive(false);
        console = tools->AddComponent<engine::DebugConsole>();
        engine::GameObject* go = h.world.CreateObject("Version Label");
        go->SetActive(false);
        auto* button = go->AddComponent<Debug_Activator>();
        // The switch gets its console before it is activated, because a stored unlock is acted on
        // at start-up.
        button->logManager = console;
        go->SetActive(true);
        return *button;
    }
    // Both are needed: the console's object can be active while the log window is hidden.
    bool ConsoleOn() {
        return console->gameObject().activeSelf() && engine::LogConsole::Of(h.world).visible();
    }

    engine::TestHarness h;
    engine::DebugConsole* console = nullptr;
};

TEST_F(DebugSwitchTest, FewerTapsThanNeededLeaveTheConsoleOffAndStoreNothing) {
    Debug_Activator& button = LoadScene();
    // Counting from 1 makes this one tap fewer than needed.
    for (int i = 1; i < Debug_Activator::TapsToUnlock; ++i) button.ActiveDebug();
    EXPECT_FALSE(ConsoleOn());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ActiveDebuger"));
}

TEST_F(DebugSwitchTest, TheLastTapUnlocksTheConsoleForEveryLaterStart) {
    Debug_Activator& button = LoadScene();
    for (int i = 0; i < Debug_Activator::TapsToUnlock; ++i) button.ActiveDebug();
    EXPECT_TRUE(ConsoleOn());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ActiveDebuger"), 1);

    // Closes the console by hand, so the next line shows that one tap is now enough.
    console->gameObject().SetActive(false);
    button.ActiveDebug();
    EXPECT_TRUE(ConsoleOn()) << "every further tap opens it again";

    // The next start, with the same preferences.
    engine::TestHarness next;
    // The second harness has preferences of its own, so the stored unlock is written into them
    // before the switch starts.
    next.prefs.SetInt("ActiveDebuger", 1);
    engine::GameObject* tools = next.world.CreateObject("IngameDebugConsole");
    tools->SetActive(false);
    auto* nextConsole = tools->AddComponent<engine::DebugConsole>();
    engine::GameObject* go = next.world.CreateObject("Version Label");
    go->SetActive(false);
    go->AddComponent<Debug_Activator>()->logManager = nextConsole;
    go->SetActive(true);
    EXPECT_TRUE(tools->activeSelf()) << "on without any tap";
    EXPECT_EQ(go->GetComponent<Debug_Activator>()->count(), 0);
}

TEST_F(DebugSwitchTest, APressOnTheWidgetCountsATap) {
    engine::ScriptedInput input{h.world};
    engine::GameObject* canvas = h.world.CreateObject("HUD");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    Debug_Activator& button = LoadScene();
    button.transform().SetParent(&canvas->transform(), false);
    auto* rect = button.gameObject().AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    // The image gives the pointer something to hit; the switch alone draws nothing to press.
    button.gameObject().AddComponent<engine::Image>();
    input.PointerDown({100, 100});
    h.Step();
    EXPECT_EQ(button.count(), 1);
    input.PointerUp();
    h.Step();
    EXPECT_EQ(button.count(), 1) << "the press counts, not the release";
}

} // namespace
