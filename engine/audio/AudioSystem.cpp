/*
 * Keeps the voices that sources start and times them by the world's unscaled clock instead of
 * asking the device. Play adds a voice with its first mix; LateUpdate advances the voices, drops
 * the finished ones and sends mix changes for the rest. A voice with id 0 has nothing on the
 * device but still runs its time, so sources report the same state without sound. Voices are
 * matched to sources by address, while their handles tell whether source and clip still exist.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Below this a change is inaudible and not worth a call into the device each frame.
constexpr float SendThreshold = 1e-4f;

} // namespace

AudioSystem::AudioSystem(World& world)
    : world_(world), device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() {
    for (const Voice& v : voices_) StopVoice(v);
}

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* existing = world.GetSystem<AudioSystem>()) return *existing;
    auto system = std::make_unique<AudioSystem>(world);
    AudioSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (Voice& v : voices_) {
        // Stopping has to come before device_ is replaced, because ids belong to the device that
        // issued them. Zeroing them keeps later calls from reaching the new device with old ids.
        StopVoice(v);
        v.id = 0;
    }
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

// ---- listeners -------------------------------------------------------------------------------

AudioListener* AudioSystem::ActiveListener() const {
    // A handle whose listener is gone reads as null and is skipped, so the next in enable order
    // takes over.
    for (const Handle<AudioListener>& l : listeners_)
        if (AudioListener* listener = l.Get()) return listener;
    return nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Dead entries are purged first so that they don't count towards the size check below.
    std::erase_if(listeners_, [](const Handle<AudioListener>& l) { return !l; });
    listeners_.emplace_back(&listener);
    if (listeners_.size() == 2)
        Debug::LogWarningFormat("There are 2 audio listeners in the scene; '{}' is heard, not '{}'",
                                listeners_.front()->GetName(), listener.GetName());
}

void AudioSystem::RemoveListener(const AudioListener& listener) {
    std::erase_if(listeners_, [&listener](const Handle<AudioListener>& l) {
        return !l || l.Get() == &listener;
    });
}

// ---- voices ----------------------------------------------------------------------------------

void AudioSystem::Play(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale) {
    // A new main voice replaces the source's old one; its one-shots keep running.
    if (!oneShot)
        std::erase_if(voices_, [&](const Voice& v) {
            if (v.owner != &source || v.oneShot) return false;
            StopVoice(v);
            return true;
        });
    Voice v;
    v.owner = &source;
    v.source = Handle<AudioSource>(&source);
    v.clip = Handle<AudioClip>(&clip);
    v.lastClock = world_.clock().unscaledTime;
    v.length = clip.length();
    // Pitch is fixed here for the voice's life, matching what the device is given. A 10 second
    // clip at pitch 2 ends after 5 seconds.
    v.pitch = std::clamp(source.pitch, 0.25f, 4.0f);
    v.volumeScale = volumeScale;
    v.loop = !oneShot && source.loop;
    v.oneShot = oneShot;
    // The starting mix is recorded as already sent, so Send calls the device only once something
    // differs from it.
    v.sent = source.Mix(ActiveListener(), volumeScale);
    v.id = device_->Play(clip, VoiceStart{v.loop, v.sent.volume, v.sent.pan, v.pitch});
    voices_.push_back(std::move(v));
}

void AudioSystem::Stop(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner != &source) return false;
        StopVoice(v);
        return true;
    });
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    for (Voice& v : voices_) {
        if (v.owner != &source || v.paused == paused) continue;
        v.paused = paused;
        // The flag is set before this test, so a voice without a device id also stops counting
        // time.
        if (v.id == 0) continue;
        if (paused)
            device_->Pause(v.id);
        else
            device_->Resume(v.id);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == &source && !v.paused; });
}

float AudioSystem::TimeOf(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.owner == &source && !v.oneShot) return float(v.time);
    return 0;
}

void AudioSystem::StopVoice(const Voice& voice) const {
    if (voice.id != 0) device_->Stop(voice.id);
}

bool AudioSystem::Advance(Voice& voice, double now) const {
    if (!voice.source || !voice.clip) return false;
    const double elapsed = now - voice.lastClock;
    // The clock moves on even while paused; otherwise the whole pause would be added in one jump
    // on resuming.
    voice.lastClock = now;
    if (voice.paused) return true;
    voice.time += elapsed * voice.pitch;
    if (voice.time < voice.length) return true;
    // A looping clip of zero length ends here, since fmod by 0 would give NaN.
    if (!voice.loop || voice.length <= 0) return false;
    // The remainder keeps the overshoot, even across several passes: 2.5 seconds in a 1 second
    // loop becomes 0.5.
    voice.time = std::fmod(voice.time, double(voice.length));
    return true;
}

void AudioSystem::Send(Voice& voice, const AudioListener* listener) {
    // The source handle is used unchecked, so this must follow the Advance pass, which drops
    // voices whose source is gone.
    const AudioMix mix = voice.source->Mix(listener, voice.volumeScale);
    if (voice.id == 0) return;
    // The comparison is with the last value sent, not last frame's, so a slow fade adds up until
    // it passes the threshold.
    if (std::abs(mix.volume - voice.sent.volume) > SendThreshold) {
        device_->SetVolume(voice.id, mix.volume);
        voice.sent.volume = mix.volume;
    }
    if (std::abs(mix.pan - voice.sent.pan) > SendThreshold) {
        device_->SetPan(voice.id, mix.pan);
        voice.sent.pan = mix.pan;
    }
}

void AudioSystem::LateUpdate() {
    const double now = world_.clock().unscaledTime;
    const AudioListener* listener = ActiveListener();
    std::erase_if(voices_, [&](Voice& v) {
        if (Advance(v, now)) return false;
        StopVoice(v);
        return true;
    });
    for (Voice& v : voices_) Send(v, listener);
}

} // namespace engine
