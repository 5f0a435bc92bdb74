/*
 * Holds the playback calls and the loudness math of a source. Playing, stopping, pausing and the
 * state queries forward to the world's audio system, which keeps the voices; only the two play
 * calls add that system, the others do nothing or report idle without it. In the other direction,
 * the system calls Mix when a voice starts and on its updates, to combine volume, mixer group,
 * distance and direction into one volume and pan.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

float CurveGain(const std::vector<RolloffKey>& keys, float distance) {
    if (keys.empty()) return 1;
    if (distance <= keys.front().distance) return keys.front().volume;
    // The first key at or beyond the distance closes the segment, which is why the keys must be
    // sorted. With keys (0, 1) and (10, 0), distance 4 gives 0.6.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const RolloffKey& a = keys[i - 1];
        const RolloffKey& b = keys[i];
        if (distance <= b.distance)
            return Mathf::Lerp(a.volume, b.volume,
                               Mathf::InverseLerp(a.distance, b.distance, distance));
    }
    return keys.back().volume;
}

} // namespace

void AudioSource::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("clip", clip);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("mute", mute);
    v("volume", volume);
    v("pitch", pitch);
    v("panStereo", panStereo);
    v("spatialBlend", spatialBlend);
    v("rolloffMode", rolloffMode);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("customRolloff", customRolloff);
    v.Method("Play", [this] { Play(); });
    v.Method("Stop", [this] { Stop(); });
}

void AudioSource::Play() {
    AudioClip* c = clip.Get();
    if (!c) return;
    // Voices are stopped by OnDisable, so one started while already disabled would miss that stop.
    if (!isActiveAndEnabled()) {
        Debug::LogWarningFormat("Can not play a disabled audio source ('{}')", GetName());
        return;
    }
    AudioSystem::Of(gameObject().world()).Play(*this, *c, false, 1);
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarningFormat("Can not play a disabled audio source ('{}')", GetName());
        return;
    }
    AudioSystem::Of(gameObject().world()).Play(*this, *oneShotClip, true, volumeScale);
}

void AudioSource::Stop() {
    if (AudioSystem* system = gameObject().world().GetSystem<AudioSystem>()) system->Stop(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* system = gameObject().world().GetSystem<AudioSystem>())
        system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = gameObject().world().GetSystem<AudioSystem>())
        system->SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* system = gameObject().world().GetSystem<AudioSystem>();
    return system && system->IsPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* system = gameObject().world().GetSystem<AudioSystem>();
    return system ? system->TimeOf(*this) : 0.0f;
}

float AudioSource::DistanceGain(float distance) const {
    // These two lines force 0 <= nearest <= farthest whatever the fields hold; a maxDistance below
    // minDistance counts as equal to it.
    const float nearest = std::max(0.0f, minDistance);
    const float farthest = std::max(nearest, maxDistance);
    // The cut is a step for the logarithmic curve: with the defaults it drops from 1/500 to 0 just
    // past 500.
    if (distance > farthest) return 0;
    switch (rolloffMode) {
    case AudioRolloffMode::Logarithmic:
        // With minDistance 2, distance 8 gives 0.25. If both values are 0 the comparison returns 1
        // and avoids 0 / 0.
        return distance <= nearest ? 1.0f : nearest / distance;
    case AudioRolloffMode::Linear:
        if (distance <= nearest) return 1;
        return farthest > nearest ? 1 - (distance - nearest) / (farthest - nearest) : 0.0f;
    case AudioRolloffMode::Custom:
        return Mathf::Clamp01(CurveGain(customRolloff, distance));
    }
    return 1;
}

AudioMix AudioSource::Mix(const AudioListener* listener, float volumeScale) const {
    float gain = mute ? 0.0f : volume * volumeScale;
    if (const AudioMixerGroup* group = outputAudioMixerGroup.Get()) gain *= group->Gain();
    float pan = Mathf::Clamp(panStereo, -1.0f, 1.0f);
    const float blend = Mathf::Clamp01(spatialBlend);
    if (blend > 0 && listener) {
        const Vector3 offset = transform().position() - listener->transform().position();
        const float distance = offset.magnitude();
        // Almost on top of the listener there is no usable direction, so the pan stays centred
        // instead of dividing by nearly zero.
        const float spatialPan =
            distance > 1e-4f
                ? Mathf::Clamp(Vector3::Dot(offset / distance, listener->transform().right()),
                               -1.0f, 1.0f)
                : 0.0f;
        // Only the 3D share fades: a blend of 0.5 with a distance gain of 0.2 scales by 0.6.
        gain *= Mathf::Lerp(1.0f, DistanceGain(distance), blend);
        pan = Mathf::Lerp(pan, spatialPan, blend);
    }
    // Clamping comes last, so a boosted group can lift a quiet source, but the product stops at 1:
    // volume 0.5 through +20 dB is 5 and comes out as 1.
    return {Mathf::Clamp01(gain), pan};
}

void AudioSource::OnEnable() {
    // Play checks isActiveAndEnabled, so that must already hold when this hook runs.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
