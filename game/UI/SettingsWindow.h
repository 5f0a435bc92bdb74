// game/UI/SettingsWindow.h
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Veltrane::Marlowick {

// The store's settings: music and effects volumes on the mixer and the focus-prompt switch.
// Each change takes effect at once and is kept in the preferences. A tap on the dimmed
// screen around the panel closes the window; taps on the panel leave it open.
class SettingsWindow final : public engine::Behaviour, public engine::PointerClickHandler {
public:
    static constexpr const char* BgmKey = "BGM Volume";
    static constexpr const char* SfxKey = "SFX Volume";
    static constexpr const char* InteractMessageKey = "Display Interact Message";
    static constexpr float DefaultVolume = 0.8f;

    // The stored volumes (0.8 when unset) set on the mixer; nothing is written.
    static void ApplyStoredVolumes(engine::AudioMixer& mixer);

    void Open();
    void UpdateBGMVolume(float volume);
    void UpdateSFXVolume(float volume);
    void OnPointerClick(const engine::PointerEventData& data) override;

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::RectTransform> mainPanel;
    engine::Handle<engine::Slider> bgmSlider;
    engine::Handle<engine::Slider> sfxSlider;
    engine::Handle<engine::AudioMixer> audioMixer;
    engine::Handle<engine::Toggle> interactMessageToggle;

protected:
    engine::Routine Start() override;

private:
    void SetUpSlider(engine::Slider* slider, const char* key,
                     void (SettingsWindow::*update)(float));
    void SetUpToggle();
    void SetMixer(const char* parameter, float volume);
    static void Click();
};

} // namespace Veltrane::Marlowick
