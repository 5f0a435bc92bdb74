// game/Scripts/SplashSceneManager.h
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

// The first scene's manager, on the privacy notice's own object: it paces the frames, keeps
// the screen awake and, on the first launch only, shows the notice until it is answered;
// then it loads the menu. Accepting and declining have the same effect: the answer is kept.
class SplashSceneManager final : public engine::Behaviour {
public:
    static constexpr const char* PolicyKey = "PrivacyPolicySet";
    static constexpr int FrameRate = 60;
    static constexpr int MenuScene = 1;

    void Accept() { Answer(); }
    void Decline() { Answer(); }

    void Reflect(engine::FieldVisitor& v) override;

    // The game's mixer: the player's stored volumes are set on it before the menu music starts.
    engine::Handle<engine::AudioMixer> audioMixer;

protected:
    void Awake() override;
    engine::Routine Start() override;

private:
    void Answer();
    static void LoadMenu();
};
