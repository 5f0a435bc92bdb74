#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace audiotest;

namespace {

class Playback : public AudioWorld {
protected:
    // Creating the source starts nothing even though it plays on awake by default, because the
    // clip is assigned after AddComponent has enabled it. The tests call Play themselves.
    AudioSource* Source(AudioClip* clip, bool loop = false) {
        GameObject* go = GameObject::Create("Speaker");
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
};

TEST_F(Playback, AClipThatDoesNotLoopEndsAfterItsLength) {
    AudioSource* source = Source(oneSecond.get());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Kept because the voice ends below and has to be looked up by its id afterwards.
    const VoiceId voice = LatestPlay();
    EXPECT_EQ(LastVoice().clip, "one_second");
    EXPECT_FALSE(LastVoice().loop);

    h.StepSeconds(0.9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-3f);
    // 0.9 + 0.2 = 1.1 seconds, past the end of the clip. The time then goes back to 0 and does not
    // stay at the end.
    h.StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(device->FindVoice(voice)->stopped);
    // The device still remembers the stopped voice, but the audio system no longer counts it.
    EXPECT_EQ(AudioSystem::Of(h.world).VoiceCount(), 0u);
}

TEST_F(Playback, ALoopingClipWrapsItsTimeAndPlaysOn) {
    AudioSource* source = Source(halfSecond.get(), true);
    source->Play();
    EXPECT_TRUE(LastVoice().loop);
    h.StepSeconds(1.3);
    EXPECT_TRUE(source->isPlaying());
    // 1.3 seconds are two full rounds of 0.5 and 0.3 of the third, all on a single voice.
    EXPECT_NEAR(source->time(), 0.3f, 1e-3f);
    EXPECT_EQ(device->LiveVoices().size(), 1u);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device->LiveVoices().empty());
}

TEST_F(Playback, TimeRunsOnTheUnscaledClockAndWithThePitch) {
    AudioSource* source = Source(oneSecond.get());
    Time::SetTimeScale(0); // a paused game still hears its sounds end
    source->Play();
    h.StepSeconds(1.1);
    EXPECT_FALSE(source->isPlaying());
    Time::SetTimeScale(1);

    source->pitch = 2;
    source->Play();
    EXPECT_EQ(LastVoice().pitch, 2.0f);
    h.StepSeconds(0.4);
    // 0.4 seconds at pitch 2 cover 0.8 seconds of the clip. Another 0.2 would bring it to 1.2,
    // past the end.
    EXPECT_NEAR(source->time(), 0.8f, 1e-3f);
    h.StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Playback, PlayRestartsTheMainVoiceWhileOneShotsOverlap) {
    AudioSource* source = Source(oneSecond.get());
    source->volume = 0.8f;
    source->Play();
    const VoiceId first = LatestPlay();
    h.StepSeconds(0.5);
    source->Play();
    EXPECT_TRUE(device->FindVoice(first)->stopped);
    EXPECT_NEAR(source->time(), 0.0f, 1e-6f);

    source->PlayOneShot(halfSecond.get(), 0.5f);
    source->PlayOneShot(halfSecond.get());
    // The restarted main voice and two one-shots; the first main voice is stopped and no longer
    // counts.
    EXPECT_EQ(device->LiveVoices().size(), 3u);
    // Relies on voice ids being handed out one after another: the latest minus 1 is the first
    // one-shot, at 0.8 × 0.5 = 0.4.
    EXPECT_NEAR(device->FindVoice(LatestPlay() - 1)->volume, 0.4f, 1e-6f); // volume × scale
    EXPECT_NEAR(LastVoice().volume, 0.8f, 1e-6f);
    EXPECT_FALSE(LastVoice().loop);

    h.StepSeconds(0.6); // the one-shots are over, the main voice is not
    EXPECT_EQ(device->LiveVoices().size(), 1u);
    EXPECT_TRUE(source->isPlaying());

    source->PlayOneShot(halfSecond.get());
    source->Stop(); // everything of the source
    EXPECT_TRUE(device->LiveVoices().empty());
}

TEST_F(Playback, AOneShotAloneCountsAsPlaying) {
    AudioSource* source = Source(nullptr);
    source->Play(); // no clip: nothing
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->CountCalls(AudioCallKind::Play), 0u);
    source->PlayOneShot(nullptr);
    EXPECT_EQ(device->CountCalls(AudioCallKind::Play), 0u);

    source->PlayOneShot(halfSecond.get());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f); // time is the main voice's
    h.StepSeconds(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Playback, PausedVoicesHoldTheirPlace) {
    AudioSource* source = Source(oneSecond.get());
    source->Play();
    source->PlayOneShot(oneSecond.get());
    h.StepSeconds(0.4);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // One call for the main voice and one for the one-shot.
    EXPECT_EQ(device->CountCalls(AudioCallKind::Pause), 2u);
    // Long enough for both one-second clips to end if their time went on while paused.
    h.StepSeconds(5);
    EXPECT_NEAR(source->time(), 0.4f, 1e-3f);
    EXPECT_EQ(device->LiveVoices().size(), 2u);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device->CountCalls(AudioCallKind::Resume), 2u);
    EXPECT_FALSE(LastVoice().paused);
    // Continues from 0.4, so this step reaches 0.9 and the next one 1.1, past the end.
    h.StepSeconds(0.5);
    EXPECT_TRUE(source->isPlaying());
    h.StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Playback, MuteSilencesWithoutStopping) {
    AudioSource* source = Source(oneSecond.get(), true);
    source->volume = 0.6f;
    source->Play();
    source->mute = true;
    h.Step();
    EXPECT_EQ(LastVoice().volume, 0.0f);
    EXPECT_TRUE(source->isPlaying());
    source->mute = false;
    h.Step();
    EXPECT_NEAR(LastVoice().volume, 0.6f, 1e-6f);

    // A muted source starts silent, and changes reach the device only when they change.
    source->mute = true;
    source->PlayOneShot(halfSecond.get());
    // The zero goes out with the start of the voice, so it needs no separate volume call.
    EXPECT_EQ(LastVoice().volume, 0.0f);
    const std::size_t volumeCalls = device->CountCalls(AudioCallKind::Volume);
    h.Step(10);
    // Ten steps send one call: the looping voice drops from 0.6 to 0 once, and the one-shot was
    // silent from its start.
    EXPECT_EQ(device->CountCalls(AudioCallKind::Volume), volumeCalls + 1); // the loop's mute
}

TEST_F(Playback, EnablingPlaysOnAwakeAndDisablingStops) {
    GameObject* go = GameObject::Create("Radio");
    // Deactivated before the component is added, so that the clip is already set when the source
    // is first enabled.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = oneSecond.get();
    source->loop = true;
    EXPECT_EQ(device->CountCalls(AudioCallKind::Play), 0u);

    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device->LiveVoices().empty());

    source->playOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    Destroy(go);
    // Destroy takes effect with the frame, so the voice is checked after a step.
    h.Step();
    EXPECT_TRUE(device->LiveVoices().empty());
    EXPECT_EQ(AudioSystem::Of(h.world).VoiceCount(), 0u);
}

TEST_F(Playback, ADisabledSourceRefusesToPlay) {
    AudioSource* source = Source(oneSecond.get());
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(halfSecond.get());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->CountCalls(AudioCallKind::Play), 0u);
    // Play and PlayOneShot each log one warning when refused.
    EXPECT_EQ(h.log.Count(LogType::Warning), 2u);
}

TEST_F(Playback, ANewDeviceTakesOverFromTheOld) {
    AudioSource* source = Source(oneSecond.get(), true);
    source->Play();
    auto replacement = std::make_unique<NullAudioDevice>();
    device = replacement.get(); // the old one goes with the swap
    AudioSystem::Of(h.world).SetDevice(std::move(replacement));
    h.Step();
    EXPECT_TRUE(source->isPlaying()); // still counted, silent until played again
    // The old voice does not exist on the new device, so no volume is sent for it even after a
    // frame.
    EXPECT_EQ(device->CountCalls(AudioCallKind::Volume), 0u);
    source->Play();
    EXPECT_EQ(device->LiveVoices().size(), 1u);
    EXPECT_TRUE(LastVoice().loop);
}

TEST(Listeners, TheFirstEnabledIsHeardAndTheNextWaits) {
    TestHarness h;
    auto* first = GameObject::Create("Camera")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), first);
    auto* second = GameObject::Create("Other")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), first);
    // The warning gives the number of enabled listeners; the second one is accepted but not heard.
    EXPECT_TRUE(h.log.Contains("2 audio listeners"));
    first->SetEnabled(false);
    EXPECT_EQ(AudioListener::active(), second);
    Destroy(second->gameObject());
    h.Step();
    // The first listener still exists but is disabled, so it does not take over again.
    EXPECT_EQ(AudioListener::active(), nullptr);
}

} // namespace
