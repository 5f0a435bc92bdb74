/*
 * Plays music on one audio source and effects on another, and lets the first instance to wake
 * outlive scene changes. A music change runs as a coroutine: fade to silence, swap the clip, then
 * fade up to the volume recorded in Awake. Effects are looked up by id in a table built from the
 * configured list, or passed in as clips, and may pause the music for their own length. The
 * coroutines fetch the source again after each wait, because it can be destroyed in the meantime.
 */
#include "game/AudioManager.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/tween/ValueTween.h"

namespace Veltrane::Marlowick {

void AudioManager::Awake() {
    // A later copy leaves before it records a volume or fills its table, so the first instance
    // keeps the service.
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
    if (BGMPlayer) originalBGMVolume = BGMPlayer->volume;
    SFXLookup.clear();
    for (const AudioData& entry : SFXList)
        if (!SFXLookup.emplace(entry.id, entry.clip).second)
            throw std::invalid_argument("SFXList holds sound effect " +
                                        std::to_string(int(entry.id)) + " twice");
}

engine::Tween AudioManager::FadeMusicTo(float volume) {
    engine::AudioSource* source = BGMPlayer.Get();
    if (!source) return {};
    // The tween outlives this call, so its callbacks hold a handle and do nothing once the source
    // is gone.
    engine::Handle<engine::AudioSource> target(source);
    return engine::To([target] { return target ? target->volume : 0.0f; },
                      [target](float v) {
                          if (engine::AudioSource* s = target.Get()) s->volume = v;
                      },
                      volume, fadeDuration)
        .SetTarget(*source);
}

void AudioManager::PlayBGM(engine::AudioClip* clip, bool loop, bool fade) {
    // Asking again for the current clip is ignored, so the music does not restart.
    if (!clip || clip == currentBGM_.Get() || !BGMPlayer) return;
    currentBGM_ = clip;
    StartCoroutine(SwitchMusic(clip, loop, fade));
}

engine::Routine AudioManager::SwitchMusic(engine::Handle<engine::AudioClip> clip, bool loop,
                                          bool fade) {
    if (fade) co_await FadeMusicTo(0.0f);
    engine::AudioSource* source = BGMPlayer.Get();
    if (!source || !clip) co_return;
    source->clip = clip;
    source->loop = loop;
    source->Play();
    if (fade) co_await FadeMusicTo(originalBGMVolume);
}

void AudioManager::StopBGM() {
    if (BGMPlayer) StartCoroutine(FadeOutAndStop());
}

engine::Routine AudioManager::FadeOutAndStop() {
    co_await FadeMusicTo(0.0f);
    if (engine::AudioSource* source = BGMPlayer.Get()) {
        source->Stop();
        source->clip.Reset();
    }
    // Without this reset, PlayBGM would refuse to start the same clip again after a stop.
    currentBGM_.Reset();
}

void AudioManager::PlaySFX(AudioID audioID, bool pauseBGM) {
    const auto found = SFXLookup.find(audioID);
    if (found != SFXLookup.end()) PlaySFX(found->second.Get(), pauseBGM);
}

void AudioManager::PlaySFX(engine::AudioClip* clip, bool pauseBGM) {
    if (!clip || !SFXPlayer) return;
    if (pauseBGM && BGMPlayer) {
        BGMPlayer->Pause();
        StartCoroutine(ResumeMusicAfter(clip->length()));
    }
    SFXPlayer->PlayOneShot(clip);
}

engine::Routine AudioManager::ResumeMusicAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::AudioSource* source = BGMPlayer.Get()) {
        // The music resumes from silence and fades up; nothing waits for that last fade.
        source->volume = 0;
        source->UnPause();
        FadeMusicTo(originalBGMVolume);
    }
}

void AudioManager::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("BGMPlayer", BGMPlayer);
    v("SFXPlayer", SFXPlayer);
    v("fadeDuration", fadeDuration);
    v("SFXList", SFXList);
}

} // namespace Veltrane::Marlowick
