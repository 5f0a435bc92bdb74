/*
 * Reads a WAVE file's format and data size from its chunk headers, without loading the samples.
 * After the 12-byte file header it walks from chunk to chunk by offset until it has both the
 * format and the data chunk, in either order. Failures return false with a message, and `info` may
 * then be partly filled.
 */
#include "engine/audio/WavInfo.h"

#include <array>
#include <fstream>

#include <fmt/format.h>

namespace engine {

namespace {

// Builds the value byte by byte, lowest first, so the result does not depend on the machine's byte
// order: 0x44 0xAC 0 0 gives 44100.
std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// A short read at the end of the file counts as a failure, even if some bytes arrived.
bool ReadBytes(std::ifstream& in, unsigned char* out, std::size_t count) {
    in.read(reinterpret_cast<char*>(out), std::streamsize(count));
    return std::size_t(in.gcount()) == count;
}

} // namespace

bool ReadWavInfo(const std::filesystem::path& file, WavInfo& info, std::string& error) {
    info = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open {}", file.string());
        return false;
    }
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    if (ec) {
        error = fmt::format("cannot read the size of {}", file.string());
        return false;
    }

    std::array<unsigned char, 12> riff{};
    if (!ReadBytes(in, riff.data(), riff.size()) ||
        std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE") {
        error = fmt::format("{} is not a WAVE file", file.string());
        return false;
    }

    bool haveFormat = false;
    bool haveData = false;
    std::uintmax_t offset = riff.size();
    while (!(haveFormat && haveData) && offset + 8 <= fileSize) {
        std::array<unsigned char, 8> header{};
        // Seeks to an absolute position because the stream may stand in the middle of a chunk:
        // only the first 16 bytes of a format chunk are read, and it may be longer.
        in.seekg(std::streamoff(offset));
        if (!ReadBytes(in, header.data(), header.size())) break;
        const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint32_t size = ReadU32(header.data() + 4);
        // The offsets are wider than the 32-bit chunk size, so adding a size near 4 GB does not
        // wrap round to an earlier chunk.
        const std::uintmax_t body = offset + 8;
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmtChunk{};
            if (size < fmtChunk.size() || !ReadBytes(in, fmtChunk.data(), fmtChunk.size())) {
                error = fmt::format("{} has a truncated format chunk", file.string());
                return false;
            }
            info.format = ReadU16(fmtChunk.data());
            info.channels = ReadU16(fmtChunk.data() + 2);
            info.sampleRate = int(ReadU32(fmtChunk.data() + 4));
            info.bitsPerSample = ReadU16(fmtChunk.data() + 14);
            haveFormat = true;
        } else if (id == "data") {
            // Cannot go below zero, as the loop condition has checked that the 8 header bytes fit.
            // A chunk that claims 1000 bytes with 600 left counts as 600.
            const std::uintmax_t available = fileSize - body;
            info.dataBytes = std::uint32_t(std::min<std::uintmax_t>(size, available));
            haveData = true;
        }
        // Chunks are padded to an even size.
        offset = body + size + (size & 1u);
    }

    if (!haveFormat || !haveData) {
        error = fmt::format("{} has no {} chunk", file.string(), haveFormat ? "data" : "format");
        return false;
    }
    // Zeros would make the frame size or the length meaningless. A rate too large for an int comes
    // out negative and is refused here too.
    if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample <= 0) {
        error = fmt::format("{} declares {} channels at {} Hz, {} bits", file.string(),
                            info.channels, info.sampleRate, info.bitsPerSample);
        return false;
    }
    return true;
}

} // namespace engine
