/*
 * Checks the generated sound files against a table of expected channel counts, lengths and
 * looping. Each table row becomes one test, which first reads the header through ReadWavInfo and
 * then decodes the samples with a small parser of its own. The sample count from that parser must
 * agree with the header before the levels are judged. The last checks look at the two ends of the
 * sound, since a loop must join up with itself and a one-shot must begin and end in silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/assets/GeneratedAssets.h"
#include "engine/audio/WavInfo.h"

using namespace engine;

namespace {

// The samples of a 16-bit PCM file, as -1..1, interleaved.
std::vector<float> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each byte goes through uint8_t first, because a plain char of 0x80 or more may be negative
    // and would fill the upper bits with ones. The caller must make sure that four bytes are
    // there.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) |
               std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    std::vector<float> samples;
    // The first 12 bytes are "RIFF", the size and "WAVE". The condition keeps a whole 8-byte chunk
    // header within the file before it is read.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        if (std::string_view(&bytes[at], 4) == "data") {
            // Stops at the chunk's declared end or the end of the file, whichever comes first, and
            // drops an odd last byte. The low byte comes first: 00 80 is -32768 and becomes -1.0,
            // while FF 7F becomes just under 1.
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2)
                samples.push_back(
                    float(std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8)) /
                    32768.0f);
            break;
        }
        // Steps over header, payload and the pad byte of an odd size: a 7-byte payload moves 16
        // bytes on.
        at += 8 + size + (size & 1);
    }
    return samples;
}

struct Expected {
    const char* file;
    int channels;
    double seconds;
    bool loops;
};

const Expected Sounds[] = {
    {"click.wav", 1, 0.06, false},         {"beep.wav", 1, 0.1, false},
    {"scanner.wav", 1, 0.17, false},       {"coin.wav", 1, 0.7, false},
    {"kaching.wav", 1, 1.4, false},        {"bell.wav", 1, 1.8, false},
    {"door_open.wav", 1, 0.7, false},      {"door_close.wav", 1, 0.5, false},
    {"sliding_door.wav", 1, 0.8, false},   {"entrance_open.wav", 1, 0.9, false},
    {"entrance_close.wav", 1, 0.9, false}, {"drawer_open.wav", 1, 0.45, false},
    {"drawer_close.wav", 1, 0.4, false},   {"footstep_1.wav", 1, 0.28, false},
    {"footstep_2.wav", 1, 0.28, false},    {"footstep_3.wav", 1, 0.28, false},
    {"footstep_4.wav", 1, 0.28, false},    {"paper.wav", 1, 0.35, false},
    {"levelup.wav", 1, 1.6, false},        {"flip.wav", 1, 0.18, false},
    {"pick.wav", 1, 0.25, false},          {"draw.wav", 1, 0.3, false},
    {"throw.wav", 1, 0.5, false},          {"impact.wav", 1, 0.45, false},
    {"trash.wav", 1, 0.9, false},          {"construction.wav", 1, 1.2, false},
    {"car_engine.wav", 1, 2.0, true},      {"music_day.wav", 2, 24.0, true},
    {"music_night.wav", 2, 28.0, true},    {"music_menu.wav", 2, 20.0, true},
};

class GeneratedSound : public ::testing::TestWithParam<Expected> {};

TEST_P(GeneratedSound, IsAValidWavOfItsLengthWithinFullScale) {
    const Expected& e = GetParam();
    const auto path = GeneratedAssetsRoot() / "Sounds" / e.file;
    WavInfo info;
    std::string error;
    ASSERT_TRUE(ReadWavInfo(path, info, error)) << error;
    // Format 1 is integer PCM. Together with 16 bits it is the only layout ReadSamples can decode,
    // so the level checks below rest on both.
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, e.channels);
    // One frame of leeway, for lengths that do not fall on a whole number of frames.
    EXPECT_NEAR(info.Length(), e.seconds, 1.0 / 44100);

    const std::vector<float> samples = ReadSamples(path);
    // A frame holds one sample per channel, so a stereo file has twice as many samples as frames.
    ASSERT_EQ(samples.size(), std::size_t(info.Frames() * info.channels));
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << "near silent";
    EXPECT_LT(peak, 0.8f) << "too close to clipping";

    const std::size_t n = samples.size();
    const std::size_t c = std::size_t(e.channels);
    for (std::size_t ch = 0; ch < c; ++ch) {
        const float first = samples[ch];
        // The same channel in the last frame. With 10 stereo samples, n - c is 8, so the channels
        // end at indices 8 and 9.
        const float last = samples[n - c + ch];
        // A loop jumps from its last frame to its first, so the two only need to be close to each
        // other, at any level. A one-shot meets silence at both ends and needs each near zero.
        if (e.loops)
            EXPECT_LT(std::abs(first - last), 0.01f) << "the loop's seam clicks";
        else
            EXPECT_TRUE(std::abs(first) < 0.002f && std::abs(last) < 0.002f)
                << "a one-shot must start and end at silence";
    }
}

INSTANTIATE_TEST_SUITE_P(Soundgen, GeneratedSound, ::testing::ValuesIn(Sounds),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is cut at the dot: door_open.wav runs as door_open.
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
