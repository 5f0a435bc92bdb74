/*
 * Connects the volume sliders and the prompt switch to the stored preferences and the audio mixer.
 * Start hides the window, reads each stored value into its widget and only then listens for
 * changes. From there a slider change goes through its update method, which saves the linear
 * volume and sends it to the mixer in decibels. Open shows the window, and a tap outside the panel
 * hides it again.
 */
#include "game/UI/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/AudioManager.h"

namespace Veltrane::Marlowick {

void SettingsWindow::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("mainPanel", mainPanel);
    v("bgmSlider", bgmSlider);
    v("sfxSlider", sfxSlider);
    v("audioMixer", audioMixer);
    v("interactMessageToggle", interactMessageToggle);
    v.Method("Open", [this] { Open(); });
}

// Static, so that a mixer can be given the stored volumes without a settings window. Each key
// names both the preference and the mixer parameter, so the two must stay the same.
void SettingsWindow::ApplyStoredVolumes(engine::AudioMixer& mixer) {
    for (const char* key : {BgmKey, SfxKey})
        mixer.SetFloat(key,
                       engine::LinearToDecibels(engine::PlayerPrefs::GetFloat(key, DefaultVolume)));
}

// The handlers are added only after the stored values are shown, so opening the store writes
// no preference and plays no sound.
engine::Routine SettingsWindow::Start() {
    // The window hides itself first, yet the rest of Start still runs, since nothing here
    // suspends.
    gameObject().SetActive(false);
    if (engine::RectTransform* panel = mainPanel.Get()) panel->SetAnchoredPosition({0, 0});
    if (engine::Image* backdrop = GetComponent<engine::Image>())
        backdrop->SetColor(engine::Color{0, 0, 0, 0.9f});
    SetUpSlider(bgmSlider.Get(), BgmKey, &SettingsWindow::UpdateBGMVolume);
    SetUpSlider(sfxSlider.Get(), SfxKey, &SettingsWindow::UpdateSFXVolume);
    SetUpToggle();
    return {};
}

void SettingsWindow::SetUpSlider(engine::Slider* slider, const char* key,
                                 void (SettingsWindow::*update)(float)) {
    const float stored = engine::PlayerPrefs::GetFloat(key, DefaultVolume);
    // With no slider in the scene the stored volume still reaches the mixer; there is just nothing
    // to listen to.
    if (!slider) {
        SetMixer(key, stored);
        return;
    }
    slider->SetValueWithoutNotify(stored);
    // The volume is read back from the slider, so the mixer gets what the slider really holds
    // should it have adjusted the stored number.
    SetMixer(key, slider->value());
    // The listener keeps a handle instead of a bare pointer, so a change that arrives after the
    // window is gone does nothing.
    const engine::Handle<SettingsWindow> self(this);
    slider->onValueChanged.AddListener([self, update](float volume) {
        if (SettingsWindow* window = self.Get()) (window->*update)(volume);
    });
}

void SettingsWindow::SetUpToggle() {
    engine::Toggle* toggle = interactMessageToggle.Get();
    if (!toggle) return;
    // An unset preference reads as 1, so prompts are on by default. Zero or a negative number
    // shows the switch as off.
    toggle->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt(InteractMessageKey, 1) > 0);
    toggle->onValueChanged.AddListener([](bool on) {
        engine::PlayerPrefs::SetInt(InteractMessageKey, on ? 1 : 0);
        Click();
    });
}

void SettingsWindow::UpdateBGMVolume(float volume) {
    engine::PlayerPrefs::SetFloat(BgmKey, volume);
    SetMixer(BgmKey, volume);
}

void SettingsWindow::UpdateSFXVolume(float volume) {
    engine::PlayerPrefs::SetFloat(SfxKey, volume);
    SetMixer(SfxKey, volume);
}

// Preferences hold linear volumes; the conversion to decibels happens on the way to the mixer and
// is never stored.
void SettingsWindow::SetMixer(const char* parameter, float volume) {
    if (engine::AudioMixer* mixer = audioMixer.Get())
        mixer->SetFloat(parameter, engine::LinearToDecibels(volume));
}

void SettingsWindow::Open() {
    gameObject().SetActive(true);
    Click();
}

// Without a panel there is no inside to test against, so a tap anywhere closes the window.
void SettingsWindow::OnPointerClick(const engine::PointerEventData& data) {
    const engine::RectTransform* panel = mainPanel.Get();
    if (panel && engine::RectangleContainsScreenPoint(*panel, data.position)) return;
    gameObject().SetActive(false);
    Click();
}

void SettingsWindow::Click() {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Click);
}

} // namespace Veltrane::Marlowick
