// engine/audio/AudioSystem.h
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioListener;
class World;

// The voices of a world's sources on one audio device. After the LateUpdate pass (so it
// hears where objects and the camera ended the frame) it advances every voice by the
// unscaled frame time times its pitch, ends the clips that ran out, and sends each voice's
// volume and pan to the device when they changed. A voice started during a frame starts
// counting from the clock of that frame.
//
// The device is a NullAudioDevice until the app hands over another one.
class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The world's audio system, added on first use.
    static AudioSystem& Of(World& world);

    // Takes over the device; voices playing on the old one stop there and go on silent.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() const { return *device_; }

    AudioListener* ActiveListener() const;
    void AddListener(AudioListener& listener);
    void RemoveListener(const AudioListener& listener);

    // AudioSource's calls.
    void Play(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale);
    void Stop(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float TimeOf(const AudioSource& source) const;

    std::size_t VoiceCount() const { return voices_.size(); }

    void LateUpdate() override;

private:
    struct Voice {
        VoiceId id = 0;
        const AudioSource* owner = nullptr;
        Handle<AudioSource> source;
        Handle<AudioClip> clip;
        double time = 0;
        double lastClock = 0;
        float length = 0;
        float pitch = 1;
        float volumeScale = 1;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        AudioMix sent;
    };

    // False once the voice is over (its clip ran out, or its source or clip is gone).
    bool Advance(Voice& voice, double now) const;
    void Send(Voice& voice, const AudioListener* listener);
    void StopVoice(const Voice& voice) const;

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    std::vector<Handle<AudioListener>> listeners_; // enable order
};

} // namespace engine
