/*
 * Checks what volume and pan an AudioSource sends to the device for its place relative to the
 * listener, its blend and its mixer group. Most tests start the source, move it, step one frame
 * and then read the newest voice from the null device. Play has to come before the first reading,
 * because the device has no voice to show until then. The built-in roll-off curves are the
 * exception: they are asked for directly, without playback.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace audiotest;

namespace {

// A listener at the origin looking along +z (its right is +x) and a fully 3D looping source.
class Spatial : public AudioWorld {
protected:
    Spatial() {
        ear = GameObject::Create("Ear");
        ear->AddComponent<AudioListener>();
        source = GameObject::Create("Car")->AddComponent<AudioSource>();
        // The source holds a plain pointer; the fixture keeps the clip alive.
        source->clip = oneSecond.get();
        source->loop = true;
        source->spatialBlend = 1;
    }

    // Moves the source, lets a frame pass, and reports what the device was told.
    const NullVoice& HeardFrom(const Vector3& position) {
        // A new position reaches the device only when a frame runs, so the step must come between
        // the move and the reading.
        source->transform().SetPosition(position);
        h.Step();
        return LastVoice();
    }

    GameObject* ear;
    AudioSource* source;
};

TEST_F(Spatial, CustomRollOffFollowsTheCurveAndIsSilentBeyondMaxDistance) {
    source->rolloffMode = AudioRolloffMode::Custom;
    source->maxDistance = 15;
    // Keys are distance and gain, with straight lines between them: 2.5 lies halfway from 1 to 0.5
    // and gives 0.75, 7.5 gives 0.3. After the last key the gain stays at 0.1 up to maxDistance,
    // 15 included, and is 0 beyond.
    source->customRolloff = {{0, 1}, {5, 0.5f}, {10, 0.1f}};
    source->volume = 0.8f;
    source->Play();
    struct Case {
        float distance;
        float volume; // before the source's own 0.8
    };
    const Case cases[] = {
        {0, 1},     {2.5f, 0.75f}, {5, 0.5f},  {7.5f, 0.3f},
        {12, 0.1f}, {15, 0.1f},    {15.5f, 0}, {100, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HeardFrom({0, 0, c.distance}).volume, 0.8f * c.volume, 1e-5f) << c.distance;
    // The distance is from the listener wherever it stands.
    ear->transform().SetPosition({0, 0, 95});
    // 100 - 95 leaves a distance of 5, where the curve gives 0.5; measured from the origin, the
    // source would be silent.
    EXPECT_NEAR(HeardFrom({0, 0, 100}).volume, 0.8f * 0.5f, 1e-5f);
}

TEST_F(Spatial, BuiltInRollOffs) {
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float gain;
    };
    // With the range 1 to 11 set below, linear gain at 6 is (11 - 6) / (11 - 1) = 0.5. Logarithmic
    // gain is minDistance / distance, so 4 gives 0.25; it stays at 1 inside the minimum and drops
    // to 0 past the maximum.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1, 1},          {AudioRolloffMode::Linear, 6, 0.5f},
        {AudioRolloffMode::Linear, 11, 0},         {AudioRolloffMode::Linear, 12, 0},
        {AudioRolloffMode::Logarithmic, 0.5f, 1},  {AudioRolloffMode::Logarithmic, 4, 0.25f},
        {AudioRolloffMode::Logarithmic, 10, 0.1f}, {AudioRolloffMode::Logarithmic, 11.5f, 0},
        {AudioRolloffMode::Custom, 3, 1}, // no curve: no fall-off up to the maximum
    };
    source->minDistance = 1;
    source->maxDistance = 11;
    for (const Case& c : cases) {
        source->rolloffMode = c.mode;
        EXPECT_NEAR(source->DistanceGain(c.distance), c.gain, 1e-5f)
            << int(c.mode) << " at " << c.distance;
    }
}

TEST_F(Spatial, PanFollowsTheListenersRightSide) {
    source->rolloffMode = AudioRolloffMode::Linear;
    source->maxDistance = 100;
    source->Play();
    EXPECT_NEAR(HeardFrom({5, 0, 0}).pan, 1, 1e-5f);
    EXPECT_NEAR(HeardFrom({-5, 0, 0}).pan, -1, 1e-5f);
    EXPECT_NEAR(HeardFrom({0, 0, 5}).pan, 0, 1e-5f);
    // Pan is the sideways share of the direction, whatever the distance: 3 / sqrt(18) is about
    // 0.707.
    EXPECT_NEAR(HeardFrom({3, 0, 3}).pan, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(HeardFrom({0, 0, 0}).pan, 0, 1e-5f); // on the ear: centred

    // Turned round, the ear hears the right side on its left.
    ear->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    // After the half turn the listener's right is -x, so a source that has not moved side changes
    // sign.
    EXPECT_NEAR(HeardFrom({5, 0, 0}).pan, -1, 1e-5f);
}

TEST_F(Spatial, SpatialBlendMixesThe2DAnd3DSound) {
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 0;
    source->maxDistance = 10;
    source->panStereo = -1;
    source->spatialBlend = 0.5f;
    source->Play();
    const NullVoice& heard = HeardFrom({5, 0, 0}); // 3D: half volume, full right
    // Linear gain at 5 of 10 is 0.5. Blended half and half with the 2D gain of 1 it gives 0.75,
    // and the pans -1 and 1 cancel out to 0.
    EXPECT_NEAR(heard.volume, 0.75f, 1e-5f);
    EXPECT_NEAR(heard.pan, 0, 1e-5f);

    source->spatialBlend = 0; // all 2D: distance and side no longer count
    EXPECT_NEAR(HeardFrom({50, 0, 0}).volume, 1, 1e-5f);
    // The source's own panStereo comes through unchanged once nothing of the 3D pan is mixed in.
    EXPECT_NEAR(LastVoice().pan, -1, 1e-5f);
}

TEST_F(Spatial, WithoutAListenerASourceIsHeardAsIfAtTheEar) {
    Destroy(ear);
    // Destruction waits for the end of the frame, so the listener stays active until this step has
    // run.
    h.Step();
    EXPECT_EQ(AudioListener::active(), nullptr);
    source->rolloffMode = AudioRolloffMode::Linear;
    source->maxDistance = 10;
    source->Play();
    const NullVoice& heard = HeardFrom({50, 0, 0});
    // At 50, far past the maximum of 10, a listener at the origin would hear nothing.
    EXPECT_NEAR(heard.volume, 1, 1e-5f);
    EXPECT_NEAR(heard.pan, 0, 1e-5f);
}

TEST_F(Spatial, TheMixerGroupScalesEverySourceRoutedToIt) {
    AudioMixer mixer;
    mixer.groups = {{"Master", "", 0}, {"SFX", "Master", 0}};
    mixer.exposedParameters = {{"SFX Volume", "SFX"}};
    mixer.Build();
    source->spatialBlend = 0;
    source->volume = 0.5f;
    source->outputAudioMixerGroup = mixer.FindGroup("SFX");
    source->Play();
    // No frame has run since Play, so the starting volume must already be right in the Play call.
    EXPECT_NEAR(LastVoice().volume, 0.5f, 1e-6f);

    mixer.SetFloat("SFX Volume", LinearToDecibels(0.8f));
    h.Step();
    // 0.5 from the source times 0.8 from the group. The voice is already playing, so the change
    // has to reach it on the next frame.
    EXPECT_NEAR(LastVoice().volume, 0.4f, 1e-5f);
    mixer.SetFloat("SFX Volume", LinearToDecibels(0));
    h.Step();
    // Compared exactly: a linear level of 0 must end as true silence, not as a very small gain.
    EXPECT_EQ(LastVoice().volume, 0.0f);
    EXPECT_TRUE(source->isPlaying()); // silent, not stopped
}

} // namespace
