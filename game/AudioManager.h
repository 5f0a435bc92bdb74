// game/AudioManager.h
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/SceneSingleton.h"

namespace Veltrane::Marlowick {

// The game's sound effects.
enum class AudioID : std::int32_t {
    // The numbers are written out, so inserting an entry does not shift the others. Awake prints
    // this number when an effect is configured twice.
    Pick = 0,
    Throw = 1,
    Impact = 2,
    Draw = 3,
    Flip = 4,
    Scanner = 5,
    Beep = 6,
    Coin = 7,
    Kaching = 8,
    DoorOpen = 9,
    DoorClose = 10,
    SlidingDoor = 11,
    EntranceOpen = 12,
    EntranceClose = 13,
    Click = 14,
    TrashCan = 15,
    LevelUp = 16,
    Construction = 17,
    Bell = 18,
};

// One configured effect of the scene data.
struct AudioData {
    // An entry whose id is left unset counts as Pick, so two of them make Awake throw.
    AudioID id = AudioID::Pick;
    engine::Handle<engine::AudioClip> clip;
    void Reflect(engine::FieldVisitor& v) {
        v("id", id);
        v("clip", clip);
    }
};

// The one audio service: music on one source with fades, effects on another. It
// survives scene loads; a second copy removes itself.
class AudioManager final : public engine::Behaviour, public SceneSingleton<AudioManager> {
public:
    void PlayBGM(engine::AudioClip* clip, bool loop = true, bool fade = true);
    // Night music shares the source and the current clip with day music, so starting one replaces
    // the other.
    void PlayNightBGM(engine::AudioClip* clip, bool loop = true, bool fade = true) {
        PlayBGM(clip, loop, fade);
    }
    void StopBGM();
    void StopNightBGM() { StopBGM(); }
    // An id with no configured entry plays nothing and raises no error.
    void PlaySFX(AudioID audioID, bool pauseBGM = false);
    void PlaySFX(engine::AudioClip* clip, bool pauseBGM = false);

    // Already the new clip while the old one is still fading out; null once a stop has finished.
    engine::AudioClip* currentBGM() const { return currentBGM_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::AudioSource> BGMPlayer;
    engine::Handle<engine::AudioSource> SFXPlayer;
    // Length of one fade. A fading switch runs two, so the default takes 0.75 + 0.75 = 1.5
    // seconds.
    float fadeDuration = 0.75f;
    std::vector<AudioData> SFXList;

protected:
    void Awake() override;

private:
    engine::Routine SwitchMusic(engine::Handle<engine::AudioClip> clip, bool loop, bool fade);
    engine::Routine FadeOutAndStop();
    engine::Routine ResumeMusicAfter(float seconds);
    engine::Tween FadeMusicTo(float volume);

    // Filled once in Awake from SFXList; later changes to that list do not reach it.
    std::unordered_map<AudioID, engine::Handle<engine::AudioClip>> SFXLookup;
    engine::Handle<engine::AudioClip> currentBGM_;
    // Volume that fades return to; stays 1 if no music source was set at Awake.
    float originalBGMVolume = 1;
};

} // namespace Veltrane::Marlowick
