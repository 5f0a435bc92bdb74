/*
 * Checks how WAV headers are read and how a clip's path is turned into a file. The header tests
 * build each file in memory from the chunk helpers, write it to a temporary folder and pass it to
 * ReadWavInfo, which either fills in a WavInfo or returns false with a reason. The last test
 * covers the search order between an asset folder and the generated sounds.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GeneratedAssets.h"
#include "engine/audio/WavInfo.h"

using namespace engine;
using namespace audiotest;

namespace {

TEST(WavHeader, LengthComesFromTheFormatAndDataChunks) {
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        int rate;
        double length;
    };
    // One second of 44100 frames at 4 bytes each, two channels of 2 bytes.
    const std::string oneSecondStereo = std::string(44100 * 4, '\0');
    // Length is data bytes / bytes per frame / rate. For "extra chunks" that is 1600 / 2 / 8000 =
    // 0.1 s. "truncated data" claims 16000 bytes but holds 8000, so it lasts 0.5 s and not 1 s.
    const Case cases[] = {
        {"plain mono", SilentWav(4000, 8000), 1, 8000, 0.5},
        {"stereo 16-bit", Riff(FormatChunk(2, 44100, 16) + Chunk("data", oneSecondStereo)), 2,
         44100, 1.0},
        {"8-bit", Riff(FormatChunk(1, 11025, 8) + Chunk("data", std::string(11025 * 3, '\x80'))), 1,
         11025, 3.0},
        // Chunks the reader does not know are skipped, odd sizes with their pad byte.
        {"extra chunks",
         Riff(Chunk("LIST", "INFOabc") + FormatChunk(1, 8000, 16) + Chunk("fact", "1234") +
              Chunk("data", std::string(1600, '\0'))),
         1, 8000, 0.1},
        {"data before format",
         Riff(Chunk("data", std::string(16000, '\0')) + FormatChunk(1, 8000, 16)), 1, 8000, 1.0},
        // A file cut short: the length is what is really there.
        {"truncated data",
         Riff(FormatChunk(1, 8000, 16) + "data" + U32(16000) + std::string(8000, '\0')), 1, 8000,
         0.5},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir.Path() / "clip.wav";
        WriteFile(path, c.bytes);
        // Fresh for every case, so a field the reader leaves unset cannot pass with the value of
        // the case before.
        WavInfo info;
        std::string error;
        // A failed read ends the whole test, since the fields checked below would mean nothing.
        ASSERT_TRUE(ReadWavInfo(path, info, error)) << c.what << ": " << error;
        EXPECT_EQ(info.channels, c.channels) << c.what;
        EXPECT_EQ(info.sampleRate, c.rate) << c.what;
        EXPECT_DOUBLE_EQ(info.Length(), c.length) << c.what;
    }
}

TEST(WavHeader, FilesThatAreNotUsableWavsSayWhy) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each reason is only a part of the expected message, so the rest of the wording may change.
    // The first row has "WAVE" in its proper place and fails on the leading tag alone.
    const Case cases[] = {
        {"not RIFF", "OggS0000WAVEfmt ", "not a WAVE"},
        {"too short", "RIFF", "not a WAVE"},
        {"no data", Riff(FormatChunk(1, 8000, 16)), "no data"},
        {"no format", Riff(Chunk("data", "abcd")), "no format"},
        {"zero rate", Riff(FormatChunk(1, 0, 16) + Chunk("data", "abcd")), "0 Hz"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir.Path() / "bad.wav";
        WriteFile(path, c.bytes);
        WavInfo info;
        std::string error;
        EXPECT_FALSE(ReadWavInfo(path, info, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    WavInfo info;
    std::string error;
    EXPECT_FALSE(ReadWavInfo(dir.Path() / "missing.wav", info, error));
    // A file that cannot be opened must be named in the message.
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

TEST(AudioClipFile, AssetRootCopyWinsOverTheGeneratedOne) {
    TempDir dir;
    World world;
    AssetDatabase database(world, dir.Path());
    // Resolve is given no database, so the one to search is set here for as long as the scope
    // lives.
    ScopedAssetDatabase scope(database);
    // The asset folder is still empty, so the generated file is the answer. Once a file of that
    // name is written, the same call must find it, so the first answer may not be remembered.
    EXPECT_EQ(AudioClip::Resolve("Sounds/bell.wav"), GeneratedAssetsRoot() / "Sounds/bell.wav");
    WriteFile(dir.Path() / "Sounds/bell.wav", SilentWav(80));
    EXPECT_EQ(AudioClip::Resolve("Sounds/bell.wav"), dir.Path() / "Sounds/bell.wav");
    // An absolute path comes back unchanged, without either root in front.
    EXPECT_EQ(AudioClip::Resolve("/abs/x.wav"), std::filesystem::path("/abs/x.wav"));
}

} // namespace
