// engine/audio/AudioDevice.h
#pragma once

#include <memory>

namespace engine {

class AudioClip;

// A voice the device plays; 0 is none (the device could not start it).
using VoiceId = int;

struct VoiceStart {
    bool loop = false;
    float volume = 1; // 0..1, everything applied: source, group, distance
    float pan = 0;    // -1 left .. 1 right
    float pitch = 1;  // playback rate, fixed for the voice's life
};

// What the audio system asks of the sound hardware. The system keeps the time of every
// voice itself, so a device only starts, steers and stops them; a voice whose clip ended
// may still get calls, which a device ignores.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual VoiceId Play(const AudioClip& clip, const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPan(VoiceId voice, float pan) = 0;
};

// The windowed game's device: SDL_mixer on the default output. Without a sound card (a CI
// machine, Xvfb) opening fails and this gives a SilentAudioDevice after one warning.
// SDL_AUDIODRIVER=dummy gives a working device that plays into nothing.
std::unique_ptr<AudioDevice> OpenAudioDevice();

} // namespace engine
