// engine/audio/SdlMixerDevice.h
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

// Plays voices on SDL_mixer channels: one channel per voice, more allocated when all are
// busy. Clips are decoded on first use and kept until the device closes; a pitch other
// than 1 plays a resampled copy of the clip made for that pitch.
class SdlMixerDevice final : public AudioDevice {
public:
    // Null (and SDL's reason in `error`) when there is no audio output to open.
    static std::unique_ptr<SdlMixerDevice> Open(std::string& error);
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    VoiceId Play(const AudioClip& clip, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPan(VoiceId voice, float pan) override;

    int ChannelCount() const { return int(channelVoice_.size()); }
    // Whether the voice still has its channel and the mixer plays it (paused counts).
    bool IsPlaying(VoiceId voice) const;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::uint8_t> samples; // a resampled copy's own memory
    };

    SdlMixerDevice(int outputChannels, int initialChannels);
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    Mix_Chunk* Resampled(const Mix_Chunk& original, float pitch, Sound& into) const;
    int FreeChannel();
    // -1 once the voice's channel has moved on to another voice.
    int ChannelOf(VoiceId voice) const;

    int outputChannels_;
    std::unordered_map<std::string, Sound> sounds_;
    std::unordered_set<std::string> failed_; // warned about once
    std::vector<VoiceId> channelVoice_;
    std::unordered_map<VoiceId, int> voiceChannel_;
    VoiceId next_ = 1;
};

} // namespace engine
