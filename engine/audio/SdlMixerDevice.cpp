/*
 * Plays clips through SDL_mixer and ties voice ids to mixer channels. Play gets the chunk for the
 * clip and pitch, picks a channel, records the pairing in both directions and then starts the
 * sound. The other voice calls go through ChannelOf, so an id whose channel has passed to another
 * voice does nothing. A sound that ends by itself keeps its pairing until its channel is reused or
 * it is stopped.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

constexpr int OutputRate = 44100;
constexpr int InitialChannels = 32;

} // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Two channels with a buffer of 1024 frames, about 23 ms at 44100 Hz: a smaller buffer cuts
    // the delay but leaves less time to fill it.
    if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Gives back the subsystem taken above. After a successful open the destructor does this
        // instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The output may open with another channel count than the one requested, and Resampled must
    // step by the real frame size.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice(channels, InitialChannels));
}

// channelVoice_ has one slot per mixer channel, and 0 marks a slot without a voice, which is why
// ids start at 1.
SdlMixerDevice::SdlMixerDevice(int outputChannels, int initialChannels)
    : outputChannels_(std::max(1, outputChannels)),
      channelVoice_(std::size_t(Mix_AllocateChannels(initialChannels)), 0) {}

SdlMixerDevice::~SdlMixerDevice() {
    // Halting every channel comes first, so that nothing is still reading a chunk when it is
    // freed. Freeing the chunk of a resampled copy leaves its samples alone; those go with the map
    // entries.
    Mix_HaltChannel(-1);
    for (auto& [path, sound] : sounds_) Mix_FreeChunk(sound.chunk);
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerDevice::ChunkFor(const AudioClip& clip, float pitch) {
    const std::string path = clip.path().string();
    if (path.empty() || failed_.count(path)) return nullptr;
    auto original = sounds_.find(path);
    if (original == sounds_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            failed_.insert(path);
            Debug::LogWarningFormat("audio: cannot load {}: {}", path, Mix_GetError());
            return nullptr;
        }
        original = sounds_.emplace(path, Sound{chunk, {}}).first;
    }
    Mix_Chunk* base = original->second.chunk;
    // The limits keep a copy between a quarter and four times the clip's length, and keep zero or
    // negative pitches out of the division in Resampled.
    pitch = std::clamp(pitch, 0.25f, 4.0f);
    if (std::abs(pitch - 1.0f) < 0.005f) return base;

    // Keyed by hundredths, so a pitch tweened every frame does not make a copy per frame.
    const long hundredths = std::lround(pitch * 100);
    // A pitch of 1.234 becomes 123, so the key ends in "@123" and the copy is made at exactly
    // 1.23, whichever nearby pitch asked first.
    const std::string key = path + "@" + std::to_string(hundredths);
    if (const auto it = sounds_.find(key); it != sounds_.end()) return it->second.chunk;
    // The entry is created before resampling because its vector has to own the samples the chunk
    // points to. A later rehash does not move map elements, so that memory stays put.
    Sound& copy = sounds_[key];
    copy.chunk = Resampled(*base, float(hundredths) / 100.0f, copy);
    return copy.chunk;
}

// Resamples by linear interpolation, which changes length and pitch together.
Mix_Chunk* SdlMixerDevice::Resampled(const Mix_Chunk& original, float pitch, Sound& into) const {
    // The mixer decodes to signed 16-bit frames of the output's channel count.
    const std::size_t channels = std::size_t(outputChannels_);
    const std::size_t frames = original.alen / (sizeof(Sint16) * channels);
    std::vector<Sint16> in(frames * channels);
    std::memcpy(in.data(), original.abuf, in.size() * sizeof(Sint16));
    // 1000 frames at pitch 2 give 500 frames, and at pitch 0.5 they give 2000.
    const std::size_t outFrames = std::max<std::size_t>(1, std::size_t(double(frames) / pitch));
    std::vector<Sint16> out(outFrames * channels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // At pitch 1.5, output frame 3 reads position 4.5: a is 4, b is 5 and t is 0.5, the mean
        // of both. Past the last frame a and b are the same, so that frame repeats.
        const double at = double(i) * pitch;
        const std::size_t a = std::min(frames - 1, std::size_t(at));
        const std::size_t b = std::min(frames - 1, a + 1);
        const double t = at - double(a);
        for (std::size_t c = 0; c < channels; ++c)
            out[i * channels + c] =
                Sint16(std::lround(in[a * channels + c] * (1 - t) + in[b * channels + c] * t));
    }
    into.samples.resize(out.size() * sizeof(Sint16));
    std::memcpy(into.samples.data(), out.data(), into.samples.size());
    // The mixer keeps a pointer to these bytes and makes no copy, so the vector must not be
    // resized or freed while the chunk is in use.
    return Mix_QuickLoad_RAW(into.samples.data(), Uint32(into.samples.size()));
}

// A channel is free when it has no voice or its sound has ended; a paused one still counts as
// playing. When none is free the count doubles: with 32 busy, 64 are requested and channel 32 is
// returned. The result is -1 if the mixer grants no more.
int SdlMixerDevice::FreeChannel() {
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == 0 || !Mix_Playing(int(ch))) return int(ch);
    const int count = int(channelVoice_.size());
    channelVoice_.resize(std::size_t(Mix_AllocateChannels(count * 2)), 0);
    return count < int(channelVoice_.size()) ? count : -1;
}

int SdlMixerDevice::ChannelOf(VoiceId voice) const {
    const auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end() || channelVoice_[std::size_t(it->second)] != voice) return -1;
    return it->second;
}

bool SdlMixerDevice::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel);
}

VoiceId SdlMixerDevice::Play(const AudioClip& clip, const VoiceStart& start) {
    Mix_Chunk* chunk = ChunkFor(clip, start.pitch);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) return 0;
    // The channel's last voice ended without a Stop, so its entry is still there. Erasing it keeps
    // the map from growing with every sound played.
    if (const VoiceId previous = channelVoice_[std::size_t(channel)]) voiceChannel_.erase(previous);
    const VoiceId voice = next_++;
    // Both directions must be set before SetVolume and SetPan, which find the channel through
    // them.
    channelVoice_[std::size_t(channel)] = voice;
    voiceChannel_[voice] = channel;
    // Volume and pan go first so the voice's first samples are already at its level.
    SetVolume(voice, start.volume);
    SetPan(voice, start.pan);
    if (Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) < 0) {
        Debug::LogWarningFormat("audio: cannot play {}: {}", clip.GetName(), Mix_GetError());
        channelVoice_[std::size_t(channel)] = 0;
        voiceChannel_.erase(voice);
        return 0;
    }
    return voice;
}

void SdlMixerDevice::Stop(VoiceId voice) {
    // The lookup must come before the erase, since ChannelOf reads the entry that is removed next.
    const int channel = ChannelOf(voice);
    voiceChannel_.erase(voice);
    if (channel < 0) return;
    channelVoice_[std::size_t(channel)] = 0;
    Mix_HaltChannel(channel);
}

void SdlMixerDevice::Pause(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlMixerDevice::Resume(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlMixerDevice::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerDevice::SetPan(VoiceId voice, float pan) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    // A balance: the centre keeps both sides at full level, a side fades the other one out.
    pan = std::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives left 128 and right 255; a pan of -1 gives left 255 and right 0.
    const auto left = Uint8(std::lround(255 * std::min(1.0f, 1 - pan)));
    const auto right = Uint8(std::lround(255 * std::min(1.0f, 1 + pan)));
    Mix_SetPanning(channel, left, right);
}

// The result is never null, so callers need no separate path for a machine without sound.
std::unique_ptr<AudioDevice> OpenAudioDevice() {
    std::string error;
    if (auto device = SdlMixerDevice::Open(error)) return device;
    Debug::LogWarningFormat("audio: no sound output ({}); the game runs silent", error);
    return std::make_unique<SilentAudioDevice>();
}

} // namespace engine
