/*
 * Checks how AudioManager fades music, plays effects by id and keeps itself to one instance, using
 * a null device that counts the calls it receives. The fixture installs the device first, then
 * MakeService builds an object with one source for music and one for effects. Tests advance the
 * harness clock and compare volumes, clips and play counts with values taken beforehand.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/TestHarness.h"
#include "game/AudioManager.h"

using namespace Veltrane::Marlowick;

namespace {

// A missing or unreadable file fails the test with the loader's message, but the null clip is
// still returned.
std::unique_ptr<engine::AudioClip> Clip(const std::string& file) {
    std::string error;
    auto clip = engine::AudioClip::FromFile(engine::AudioClip::Resolve("Sounds/" + file), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        auto device = std::make_unique<engine::NullAudioDevice>();
        device_ = device.get();
        engine::AudioSystem::Of(h.world).SetDevice(std::move(device));
    }

    AudioManager* MakeService(std::vector<AudioData> effects) {
        engine::GameObject* go = h.world.CreateObject("Audio");
        // The object stays inactive until the sources and the effect list are assigned, so the
        // manager finds them in place when activation starts it.
        go->SetActive(false);
        auto* bgm = go->AddComponent<engine::AudioSource>();
        bgm->playOnAwake = false;
        // Differs from full volume, so a fade that always returned to 1 would be noticed.
        bgm->volume = 0.8f;
        auto* sfx = go->AddComponent<engine::AudioSource>();
        sfx->playOnAwake = false;
        auto* manager = go->AddComponent<AudioManager>();
        manager->BGMPlayer = bgm;
        manager->SFXPlayer = sfx;
        manager->SFXList = std::move(effects);
        go->SetActive(true);
        return manager;
    }

    engine::TestHarness h;
    engine::NullAudioDevice* device_ = nullptr;
    std::unique_ptr<engine::AudioClip> day = Clip("music_day.wav");
    std::unique_ptr<engine::AudioClip> night = Clip("music_night.wav");
    std::unique_ptr<engine::AudioClip> bell = Clip("bell.wav");
};

TEST_F(AudioManagerTest, MusicFadesOutSwitchesAndFadesBackIn) {
    AudioManager* audio = MakeService({});
    engine::AudioSource* bgm = audio->BGMPlayer.Get();
    audio->PlayBGM(day.get());
    // By 0.8 s the fade-out is over and the new clip plays; the second 0.8 s completes the fade
    // back in.
    h.StepSeconds(0.8);
    EXPECT_EQ(bgm->clip.Get(), day.get());
    EXPECT_TRUE(bgm->isPlaying());
    h.StepSeconds(0.8);
    EXPECT_NEAR(bgm->volume, 0.8f, 1e-4) << "back to the volume the source had at creation";

    // Taken after the first start, so a restart of the same clip would raise the count.
    const std::size_t plays = device_->CountCalls(engine::AudioCallKind::Play);
    audio->PlayBGM(day.get()); // already current: nothing at all
    h.StepSeconds(1.0);
    EXPECT_EQ(device_->CountCalls(engine::AudioCallKind::Play), plays);
    EXPECT_NEAR(bgm->volume, 0.8f, 1e-4);

    audio->PlayNightBGM(night.get());
    // Long enough for both halves of the fade, as 0.8 + 0.8 s was above.
    h.StepSeconds(1.6);
    EXPECT_EQ(bgm->clip.Get(), night.get());
    EXPECT_EQ(audio->currentBGM(), night.get());
}

TEST_F(AudioManagerTest, StopForgetsTheCurrentMusic) {
    AudioManager* audio = MakeService({});
    // The last argument turns the fade off, so the source must play before any frame has run.
    audio->PlayBGM(day.get(), true, false);
    EXPECT_TRUE(audio->BGMPlayer->isPlaying()) << "no fade: starts at once";
    audio->StopBGM();
    h.StepSeconds(0.8);
    EXPECT_FALSE(audio->BGMPlayer->isPlaying());
    // If the stopped clip stayed current, the PlayBGM below would take it for already playing and
    // do nothing.
    EXPECT_EQ(audio->currentBGM(), nullptr);
    audio->PlayBGM(day.get());
    h.StepSeconds(0.8);
    EXPECT_TRUE(audio->BGMPlayer->isPlaying()) << "the forgotten clip can start again";
}

TEST_F(AudioManagerTest, EffectsPlayByIdAndUnknownIdsAreSilent) {
    AudioManager* audio = MakeService({{AudioID::Bell, bell.get()}});
    const std::size_t before = device_->CountCalls(engine::AudioCallKind::Play);
    // This id is not in the list given to MakeService, so the request must reach the device as no
    // call at all.
    audio->PlaySFX(AudioID::LevelUp);
    h.Step();
    EXPECT_EQ(device_->CountCalls(engine::AudioCallKind::Play), before);
    audio->PlaySFX(AudioID::Bell);
    // Both requests fall in the same frame and must give two plays, not one that replaces the
    // other.
    audio->PlaySFX(AudioID::Bell); // effects overlap
    h.Step();
    EXPECT_EQ(device_->CountCalls(engine::AudioCallKind::Play), before + 2);
}

TEST_F(AudioManagerTest, ASecondServiceRemovesItself) {
    AudioManager* first = MakeService({});
    MakeService({});
    // The second manager is looked for after a frame, which gives its removal time to take effect.
    h.Step();
    EXPECT_EQ(AudioManager::TryInstance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST_F(AudioManagerTest, ARepeatedEffectIdIsAConfigurationError) {
    MakeService({{AudioID::Bell, bell.get()}, {AudioID::Bell, bell.get()}});
    EXPECT_TRUE(h.log.ContainsError("twice"));
}

} // namespace
