// engine/audio/WavInfo.h
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// What the header of a RIFF/WAVE file says about its samples. Read without an audio device,
// so a headless run and the tests know every clip's length.
struct WavInfo {
    int format = 0; // 1 integer PCM, 3 float, 0xFFFE extensible
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0; // of the data chunk, as far as the file really holds it

    int BytesPerFrame() const { return channels * ((bitsPerSample + 7) / 8); }
    std::int64_t Frames() const {
        const int frameBytes = BytesPerFrame();
        return frameBytes > 0 ? dataBytes / frameBytes : 0;
    }
    double Length() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// Reads the "fmt " and "data" chunks of a WAV file, skipping any others. False (with the
// reason in `error`) for a file that is missing, not a WAVE file, or has no usable format.
// A data chunk that claims more bytes than the file holds counts what is there.
bool ReadWavInfo(const std::filesystem::path& file, WavInfo& info, std::string& error);

} // namespace engine
