// engine/audio/SilentAudioDevice.h
#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing and keeps nothing: the device of a game running without sound output (a
// headless run, a machine with no sound card). Unlike the NullAudioDevice, which records
// every call for tests to read, its memory stays flat however long the game runs.
class SilentAudioDevice final : public AudioDevice {
public:
    // Ids stay distinct and never 0 (no voice), wrapping only after two billion sounds.
    VoiceId Play(const AudioClip&, const VoiceStart&) override {
        if (next_ <= 0) next_ = 1;
        return next_++;
    }
    void Stop(VoiceId) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void SetPan(VoiceId, float) override {}

private:
    VoiceId next_ = 1;
};

} // namespace engine
