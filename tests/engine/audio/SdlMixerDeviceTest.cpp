#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/GeneratedAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerDevice.h"

using namespace engine;

namespace {

// SDL's dummy driver mixes into nothing, so the channel bookkeeping runs without a sound card.
class SdlMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = SdlMixerDevice::Open(error);
        if (!device) GTEST_SKIP() << "no SDL audio: " << error;
        bell = AudioClip::FromFile(GeneratedAssetsRoot() / "Sounds/bell.wav", error);
        ASSERT_TRUE(bell) << error;
    }

    std::unique_ptr<SdlMixerDevice> device;
    std::unique_ptr<AudioClip> bell;
};

TEST_F(SdlMixer, VoicesGetChannelsOfTheirOwnAndMoreWhenAllAreBusy) {
    const int channels = device->ChannelCount();
    std::vector<VoiceId> voices;
    for (int i = 0; i < channels + 3; ++i) {
        const VoiceId v = device->Play(*bell, {true, 0.5f, i % 2 ? 0.7f : -0.7f, 1});
        ASSERT_NE(v, 0);
        voices.push_back(v);
    }
    EXPECT_GT(device->ChannelCount(), channels);

    // Stopping frees a channel for the next voice; steering a stopped voice is harmless.
    device->Stop(voices[0]);
    device->SetVolume(voices[0], 1);
    device->Pause(voices[0]);
    const VoiceId next = device->Play(*bell, {});
    EXPECT_NE(next, 0);
    device->Stop(voices[0]); // must not stop `next`, which took its channel
    EXPECT_TRUE(device->IsPlaying(next));
    EXPECT_FALSE(device->IsPlaying(voices[0]));
    device->Pause(next);
    device->Resume(next);
    device->Stop(next);
    EXPECT_FALSE(device->IsPlaying(next));
    for (const VoiceId v : voices) device->Stop(v);
    EXPECT_FALSE(device->IsPlaying(voices.back()));
}

TEST_F(SdlMixer, OtherPitchesAndMissingFilesAreHandled) {
    const VoiceId faster = device->Play(*bell, {false, 1, 0, 1.5f});
    const VoiceId slower = device->Play(*bell, {false, 1, 0, 0.5f});
    EXPECT_TRUE(device->IsPlaying(faster));
    EXPECT_TRUE(device->IsPlaying(slower));
    AudioClip nothing; // never loaded: no file to decode
    EXPECT_EQ(device->Play(nothing, {}), 0);
}

} // namespace
