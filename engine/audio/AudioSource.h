// engine/audio/AudioSource.h
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioListener;

// How a 3D sound fades with its distance from the listener; written as its number in files.
enum class AudioRolloffMode {
    Logarithmic = 0, // full up to minDistance, then minDistance / distance
    Linear = 1,      // full up to minDistance, falling straight to silence at maxDistance
    Custom = 2,      // the customRolloff curve
};

// A point of the custom roll-off: the volume (0..1) at a distance in world units.
struct RolloffKey {
    float distance = 0;
    float volume = 1;

    void Reflect(FieldVisitor& v) {
        v("distance", distance);
        v("volume", volume);
    }
};

// The volume and pan a voice of a source gets right now.
struct AudioMix {
    float volume = 0;
    float pan = 0;
};

// Plays clips from its object's position. The audio system keeps each voice's time with
// the unscaled clock (sounds go on while the game's time is paused or sped up): a clip that
// does not loop ends by itself after its length divided by the pitch.
//
// One main voice (Play) and any number of overlapping one-shots (PlayOneShot) per source.
// Pause, UnPause and Stop act on all of them; isPlaying is true while any of them plays and
// is not paused. Disabling or destroying the source stops it. Without a clip, Play does
// nothing. Volume, mute, pan, group and the 3D fields apply to playing voices every frame;
// loop and pitch apply from the next Play (a looping voice is looped by the device).
//
// 3D: the listener's distance gives a gain from the roll-off (every mode is silent beyond
// maxDistance), the side of the listener the source is on gives the pan (its direction
// projected on the listener's right vector); spatialBlend mixes that with the 2D sound.
// Without an active listener a source sounds as if the listener stood on it.
class AudioSource final : public Behaviour {
public:
    Handle<AudioClip> clip;
    Handle<AudioMixerGroup> outputAudioMixerGroup; // none: straight to the output
    bool playOnAwake = true;                       // plays the clip each time the source is enabled
    bool loop = false;
    bool mute = false;
    float volume = 1;       // 0..1
    float pitch = 1;        // playback rate, 0.25..4
    float panStereo = 0;    // -1 left .. 1 right, the 2D part's pan
    float spatialBlend = 0; // 0 all 2D .. 1 all 3D
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    // Sorted by distance; between keys the volume is interpolated, before the first and
    // after the last the end values hold (up to maxDistance). Empty: full volume.
    std::vector<RolloffKey> customRolloff;

    void Reflect(FieldVisitor& v) override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);

    bool isPlaying() const;
    // Seconds into the main voice's clip (within the current pass of a loop); 0 when none.
    float time() const;

    // The roll-off's gain at a distance, before spatialBlend.
    float DistanceGain(float distance) const;
    // What a voice at `volumeScale` sounds like to the listener (null: none).
    AudioMix Mix(const AudioListener* listener, float volumeScale = 1) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
