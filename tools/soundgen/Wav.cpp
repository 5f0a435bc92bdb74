/*
 * Turns float samples into a RIFF/WAVE file: a 44-byte header, then one 16-bit value per sample.
 * The header holds the sizes, so they are worked out from the sample count before anything is
 * written. The two Put helpers send the lowest byte first, whatever the host's byte order.
 */
#include "Wav.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

void PutU32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(bytes, 4);
}

void PutU16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {char(v), char(v >> 8)};
    out.write(bytes, 2);
}

} // namespace

bool WriteWav(const std::filesystem::path& file, const Samples& interleaved, int channels,
              std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    const std::uint32_t dataBytes = std::uint32_t(interleaved.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data
    // chunk's header.
    PutU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1); // integer PCM
    PutU16(out, std::uint16_t(channels));
    PutU32(out, SampleRate);
    PutU32(out, std::uint32_t(SampleRate * channels * 2));
    PutU16(out, std::uint16_t(channels * 2));
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (const float s : interleaved) {
        // Clamping first keeps the rounded value inside 16 bits: 1.0 becomes 32767 and -1.0
        // becomes -32767.
        const auto v = std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutU16(out, std::uint16_t(v));
    }
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace soundgen
