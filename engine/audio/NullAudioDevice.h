// engine/audio/NullAudioDevice.h
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

enum class AudioCallKind { Play, Stop, Pause, Resume, Volume, Pan };

// One call the device received; `value` is the volume or pan of Volume and Pan calls.
struct AudioCall {
    AudioCallKind kind;
    VoiceId voice;
    float value = 0;
};

// What a voice of the null device is doing, as far as the calls tell.
struct NullVoice {
    std::string clip; // the clip's name
    bool loop = false;
    float volume = 0;
    float pan = 0;
    float pitch = 1;
    bool paused = false;
    bool stopped = false;
};

// Plays nothing and remembers everything: the device of headless runs and tests.
class NullAudioDevice final : public AudioDevice {
public:
    VoiceId Play(const AudioClip& clip, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPan(VoiceId voice, float pan) override;

    const std::vector<AudioCall>& Calls() const { return calls_; }
    std::size_t CountCalls(AudioCallKind kind) const;
    void ClearCalls() { calls_.clear(); }

    // Null for a voice this device never started.
    const NullVoice* FindVoice(VoiceId voice) const;
    // Voices started and not stopped (paused ones count).
    std::vector<VoiceId> LiveVoices() const;

private:
    NullVoice* Find(VoiceId voice);

    std::vector<AudioCall> calls_;
    std::unordered_map<VoiceId, NullVoice> voices_;
    VoiceId next_ = 1;
};

} // namespace engine
