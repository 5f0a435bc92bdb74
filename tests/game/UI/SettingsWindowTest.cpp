// The store's settings window: the stored volumes on the sliders and the mixer, each change
// kept and applied at once, the prompt switch, and closing by a tap outside the panel.
#include <cmath>

#include "game/UI/InteractMessage.h"
#include "game/UI/SettingsWindow.h"
#include "game/UI/UIManager.h"
#include "tests/game/Scripts/AppShellFixture.h"

using Veltrane::Marlowick::SettingsWindow;

namespace {

// A test that needs stored preferences writes them before OpenStore, as the window takes them over
// when the scene starts; with nothing written it comes up with its defaults.
class SettingsWindowTest : public shelltest::AppShellTest {
protected:
    // Returns nothing because gtest's ASSERT macros can only leave a void function.
    void OpenStore() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Store"));
        StepSeconds(1.5); // past the fader's opening second
        // The window is found although its object is inactive at scene start, which is what the
        // true argument is for.
        window = engine::FindObjectOfType<SettingsWindow>(true);
        ASSERT_NE(window, nullptr);
    }
    float Mixer(const char* parameter) const {
        // 1000 is far from any level expected here, so a parameter the mixer doesn't know can't
        // pass for a real reading.
        float decibels = 1000;
        EXPECT_TRUE(window->audioMixer->GetFloat(parameter, decibels)) << parameter;
        return decibels;
    }
    static engine::Vector2 CentreOf(const engine::Component& widget) {
        return widget.GetComponent<engine::RectTransform>()->GetWorldRect().center();
    }
    void ClickAt(engine::Vector2 screen) {
        input.Click(screen);
        Step(2);
    }

    SettingsWindow* window = nullptr;
};

// A volume v above 0 is expected at 20 * log10(v) decibels: 1 gives 0 and 0.5 about -6.02. Zero
// has no logarithm, so the tests expect a fixed -80 for it.
const float DefaultDecibels = 20 * std::log10(0.8f); // about -1.94

TEST_F(SettingsWindowTest, AFirstRunShowsTheDefaultsAndWritesNothing) {
    OpenStore();
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(window->bgmSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(window->sfxSlider->value(), 0.8f);
    EXPECT_NEAR(Mixer("BGM Volume"), DefaultDecibels, 1e-4);
    EXPECT_NEAR(Mixer("SFX Volume"), DefaultDecibels, 1e-4);
    EXPECT_NEAR(DefaultDecibels, -1.94f, 0.01f);
    EXPECT_TRUE(window->interactMessageToggle->isOn());
    // Filling in the sliders and the switch at start must not count as a change by the player, or
    // these keys would exist by now.
    for (const char* key : {"BGM Volume", "SFX Volume", "Display Interact Message"})
        EXPECT_FALSE(prefs().HasKey(key)) << key;
}

TEST_F(SettingsWindowTest, StoredValuesAreShownAndAppliedAtStart) {
    prefs().SetFloat("BGM Volume", 0.25f);
    // A stored 0 is a real choice and must not be taken for a missing value, which would show 0.8.
    prefs().SetFloat("SFX Volume", 0.0f);
    prefs().SetInt("Display Interact Message", 0);
    OpenStore();
    EXPECT_FLOAT_EQ(window->bgmSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(window->sfxSlider->value(), 0.0f);
    EXPECT_NEAR(Mixer("BGM Volume"), 20 * std::log10(0.25f), 1e-4);
    EXPECT_EQ(Mixer("SFX Volume"), -80.0f);
    EXPECT_FALSE(window->interactMessageToggle->isOn());
}

TEST_F(SettingsWindowTest, EachSliderStoresItsVolumeAndSetsItsMixerLevel) {
    struct Case {
        float volume;
        float decibels;
    };
    const Case cases[] = {{0.0f, -80.0f}, {0.8f, DefaultDecibels}, {1.0f, 0.0f}, {0.5f, -6.0206f}};
    OpenStore();
    // One name serves both as the preference key and as the mixer parameter, so a slider wired to
    // the other's name fails here.
    for (const auto& [slider, key] : {std::pair{window->bgmSlider.Get(), "BGM Volume"},
                                      std::pair{window->sfxSlider.Get(), "SFX Volume"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(c.volume));
            slider->SetValue(c.volume == 0.8f ? 0.3f : 0.8f); // a change, so the handler runs
            slider->SetValue(c.volume);
            // The fallback of -1 is no possible volume, so a key that was never written fails the
            // check.
            EXPECT_FLOAT_EQ(prefs().GetFloat(key, -1), c.volume);
            EXPECT_NEAR(Mixer(key), c.decibels, 1e-3);
        }
    }
}

TEST_F(SettingsWindowTest, OpensFromTheHudClosesOnlyOnATapOutsideThePanel) {
    OpenStore();
    Click("SettingsButton");
    ASSERT_TRUE(window->gameObject().activeSelf());
    // Inside the panel: its empty space, a slider, the switch.
    ClickAt(CentreOf(*window->mainPanel) + engine::Vector2{0, -120});
    ClickAt(CentreOf(*window->sfxSlider));
    ClickAt(CentreOf(*window->interactMessageToggle));
    EXPECT_TRUE(window->gameObject().activeSelf());
    // The switch starts on, so a single tap stores 0. This also shows that the taps really reached
    // the panel's widgets.
    EXPECT_EQ(prefs().GetInt("Display Interact Message", -1), 0) << "the switch was flipped";
    ClickAt({30, 30});
    EXPECT_FALSE(window->gameObject().activeSelf());
}

TEST_F(SettingsWindowTest, DraggingTheMusicSliderToItsStartSilencesTheMusic) {
    OpenStore();
    Click("SettingsButton");
    const engine::Rect track =
        window->bgmSlider->GetComponent<engine::RectTransform>()->GetWorldRect();
    // The drag ends 40 pixels left of the track, so the value has to be clamped to exactly 0 and
    // not merely come close to it.
    input.Drag(CentreOf(*window->bgmSlider), {track.x - 40, track.center().y}, 8);
    Step(10);
    EXPECT_EQ(window->bgmSlider->value(), 0.0f);
    EXPECT_EQ(prefs().GetFloat("BGM Volume", -1), 0.0f);
    EXPECT_EQ(Mixer("BGM Volume"), -80.0f);
    EXPECT_TRUE(window->gameObject().activeSelf()) << "a drag is no tap";
}

TEST_F(SettingsWindowTest, WithPromptsOffTheNextFocusedObjectShowsNone) {
    OpenStore();
    window->interactMessageToggle->SetIsOn(false);
    EXPECT_EQ(prefs().GetInt("Display Interact Message", -1), 0);
    auto* prompt = Veltrane::Marlowick::UIManager::Instance().InteractMessage();
    prompt->Display("Open the box");
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    window->interactMessageToggle->SetIsOn(true);
    // The same text is displayed again, so only the switch can account for the different outcome.
    prompt->Display("Open the box");
    EXPECT_TRUE(prompt->gameObject().activeSelf());
}

} // namespace
