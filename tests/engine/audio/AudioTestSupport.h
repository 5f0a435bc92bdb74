// tests/engine/audio/AudioTestSupport.h
// Temporary folders, hand-made WAV files and a world whose audio goes to a NullAudioDevice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/TestHarness.h"
#include "support/TempDir.h"

namespace audiotest {

using namespace engine;

using TempDir = testsupport::TempDir;

// Missing parent folders are made first, so a nested path such as Sounds/bell.wav works in an
// empty temporary folder. Truncation matters where a loop writes several cases to one path: a
// shorter file must not keep the tail of a longer one. The stream closes on return, so a reader
// opened afterwards sees every byte written.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// ---- WAV bytes, piece by piece ---------------------------------------------------------------

inline std::string U32(std::uint32_t v) {
    // Least significant byte first, as WAV requires whatever the host's byte order. 16000 is
    // 0x3E80 and becomes 80 3E 00 00.
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
inline std::string U16(std::uint16_t v) {
    return {char(v), char(v >> 8)};
}

inline std::string Chunk(std::string_view id, const std::string& payload) {
    // The size field counts the payload alone, without the id, the field itself or the pad byte.
    // "INFOabc" is stored with size 7 and then takes 8 bytes, which keeps the next chunk on an
    // even offset.
    std::string c = std::string(id) + U32(std::uint32_t(payload.size())) + payload;
    if (payload.size() % 2) c += '\0';
    return c;
}

inline std::string FormatChunk(int channels, int rate, int bits, int format = 1) {
    // Bytes for one sample of every channel: 2 channels of 16 bits give 4, so at 44100 Hz the byte
    // rate is 176400.
    const int frameBytes = channels * bits / 8;
    return Chunk("fmt ", U16(std::uint16_t(format)) + U16(std::uint16_t(channels)) +
                             U32(std::uint32_t(rate)) + U32(std::uint32_t(rate * frameBytes)) +
                             U16(std::uint16_t(frameBytes)) + U16(std::uint16_t(bits)));
}

inline std::string Riff(const std::string& chunks) {
    // The 4 is for the "WAVE" tag, which the RIFF size includes; the first 8 bytes are not
    // counted.
    return "RIFF" + U32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// A silent 16-bit mono WAV of `frames` samples at `rate`.
inline std::string SilentWav(std::uint32_t frames, int rate = 8000) {
    // Two bytes per mono frame, so 4000 frames make 8000 bytes and last 0.5 s at 8000 Hz.
    return Riff(FormatChunk(1, rate, 16) + Chunk("data", std::string(frames * 2, '\0')));
}

// ---- a world with null audio -----------------------------------------------------------------

// Clips of a few lengths, written once per fixture, and a null device the test can inspect.
class AudioWorld : public ::testing::Test {
protected:
    AudioWorld() {
        auto device = std::make_unique<NullAudioDevice>();
        // The raw pointer has to be taken before the move below gives up ownership. The local
        // hides the member, hence `this->`.
        this->device = device.get();
        AudioSystem::Of(h.world).SetDevice(std::move(device));
        oneSecond = Clip("one_second", 8000);
        halfSecond = Clip("half_second", 4000);
    }

    std::unique_ptr<AudioClip> Clip(const std::string& name, std::uint32_t frames) {
        const auto path = dir.Path() / (name + ".wav");
        WriteFile(path, SilentWav(frames));
        std::string error;
        auto clip = AudioClip::FromFile(path, error);
        // A failed load is reported here with its reason, but the null clip is still returned and
        // the test goes on.
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    // The device's view of the newest voice it was asked to play.
    const NullVoice& LastVoice() const {
        const VoiceId id = device->Calls().empty() ? 0 : LatestPlay();
        const NullVoice* voice = device->FindVoice(id);
        EXPECT_NE(voice, nullptr);
        // Static, so the reference returned when there is no voice stays valid after the call.
        static const NullVoice none;
        return voice ? *voice : none;
    }
    VoiceId LatestPlay() const {
        // Searched from the back because other kinds of call may have been logged since the last
        // Play.
        for (auto it = device->Calls().rbegin(); it != device->Calls().rend(); ++it)
            if (it->kind == AudioCallKind::Play) return it->voice;
        return 0;
    }

    TempDir dir;
    TestHarness h{0.02f};
    NullAudioDevice* device = nullptr;
    std::unique_ptr<AudioClip> oneSecond;
    std::unique_ptr<AudioClip> halfSecond;
};

} // namespace audiotest
