/*
 * Checks the mixer's arithmetic without playing anything: conversion between linear volume and
 * decibels, exposed parameters that move a group's level, gain multiplied along the parents, and
 * settings that Build refuses. Settings go into groups and exposedParameters first, and Build has
 * to run before groups and parameters are used. Levels range from -80 dB, which counts as silence,
 * to 20 dB.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

TEST(MixerLevels, LinearVolumeToDecibelsAndBack) {
    struct Case {
        float linear;
        float decibels;
    };
    // Decibels are 20 × log10 of the linear value: 0.5 gives 20 × -0.30103 = -6.0206.
    const Case cases[] = {
        {1.0f, 0.0f},      {0.5f, -6.0206f}, {0.8f, -1.9382f}, {0.1f, -20.0f},
        {0.0001f, -80.0f}, {2.0f, 6.0206f},  {10.0f, 20.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LinearToDecibels(c.linear), c.decibels, 1e-3f) << c.linear;
        // The tolerance grows with values above 1. For the 0.0001 row the way back from -80 gives
        // exactly 0, so the difference just meets the 1e-4 allowed; a tighter limit would fail it.
        EXPECT_NEAR(DecibelsToLinear(c.decibels), c.linear, 1e-4f * std::max(1.0f, c.linear))
            << c.decibels;
    }
    // A slider at zero, or a volume below the floor, is the floor: silence, not -inf.
    EXPECT_EQ(LinearToDecibels(0.0f), -80.0f);
    EXPECT_EQ(LinearToDecibels(-0.5f), -80.0f);
    EXPECT_EQ(LinearToDecibels(1e-6f), -80.0f);
    EXPECT_EQ(DecibelsToLinear(-80.0f), 0.0f);
    EXPECT_EQ(DecibelsToLinear(-200.0f), 0.0f);
}

class Mixer : public ::testing::Test {
protected:
    Mixer() {
        // Name, parent and level in decibels. An empty parent marks the root, and a parent has to
        // be listed before its children.
        mixer.groups = {{"Master", "", 0}, {"BGM", "Master", 0}, {"SFX", "Master", -3}};
        mixer.exposedParameters = {
            {"BGM Volume", "BGM"}, {"SFX Volume", "SFX"}, {"Master Volume", "Master"}};
        mixer.Build();
    }
    AudioMixer mixer;
};

TEST_F(Mixer, ExposedParametersSetTheirGroupsVolume) {
    // Starts at a value that no check expects, so a GetFloat that wrote nothing would be noticed.
    float db = 1;
    ASSERT_TRUE(mixer.GetFloat("SFX Volume", db));
    EXPECT_EQ(db, -3.0f); // starts at the group's own volume

    ASSERT_TRUE(mixer.SetFloat("BGM Volume", LinearToDecibels(0.5f)));
    ASSERT_TRUE(mixer.GetFloat("BGM Volume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4f);
    EXPECT_NEAR(mixer.FindGroup("BGM")->Gain(), 0.5f, 1e-5f);

    // Clamped to the mixer's range.
    mixer.SetFloat("BGM Volume", -300);
    mixer.GetFloat("BGM Volume", db);
    EXPECT_EQ(db, -80.0f);
    EXPECT_EQ(mixer.FindGroup("BGM")->Gain(), 0.0f);
    mixer.SetFloat("BGM Volume", 40);
    mixer.GetFloat("BGM Volume", db);
    EXPECT_EQ(db, 20.0f);

    // Nothing had been set on this parameter; clearing it still succeeds and leaves the group's
    // own -3.
    ASSERT_TRUE(mixer.ClearFloat("SFX Volume"));
    mixer.GetFloat("SFX Volume", db);
    EXPECT_EQ(db, -3.0f);

    EXPECT_FALSE(mixer.SetFloat("Music Volume", 0));
    EXPECT_FALSE(mixer.GetFloat("SFX", db)); // a group's name is not a parameter's
}

TEST_F(Mixer, GainMultipliesDownTheTree) {
    mixer.SetFloat("Master Volume", LinearToDecibels(0.5f));
    mixer.SetFloat("SFX Volume", LinearToDecibels(0.5f));
    // 0.5 × 0.5 = 0.25. The group's own -3 dB plays no part, because SetFloat replaces that level;
    // added on top, it would give about 0.177.
    EXPECT_NEAR(mixer.FindGroup("SFX")->Gain(), 0.25f, 1e-5f);
    EXPECT_NEAR(mixer.FindGroup("BGM")->Gain(), 0.5f, 1e-5f);
    EXPECT_EQ(mixer.FindGroup("SFX")->parent(), mixer.FindGroup("Master"));
    EXPECT_EQ(&mixer.FindGroup("SFX")->audioMixer(), &mixer);

    mixer.SetFloat("Master Volume", -80);
    // SFX is still set to one half, but a silent parent multiplies it by 0.
    EXPECT_EQ(mixer.FindGroup("SFX")->Gain(), 0.0f);
}

TEST(MixerSettings, InconsistentTreesAreRefused) {
    struct Case {
        const char* what;
        std::vector<AudioMixerGroupSettings> groups;
        std::vector<ExposedMixerParameter> parameters;
    };
    // Each case breaks one rule. In "parent named later" the tree itself is sound and just the
    // order is wrong.
    const Case cases[] = {
        {"duplicate group", {{"Master", "", 0}, {"Master", "", 0}}, {}},
        {"unnamed group", {{"", "", 0}}, {}},
        {"parent named later", {{"SFX", "Master", 0}, {"Master", "", 0}}, {}},
        {"parameter on no group", {{"Master", "", 0}}, {{"SFX Volume", "SFX"}}},
        {"duplicate parameter", {{"Master", "", 0}}, {{"V", "Master"}, {"V", "Master"}}},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.groups = c.groups;
        mixer.exposedParameters = c.parameters;
        EXPECT_THROW(mixer.Build(), LoadError) << c.what;
    }
}

} // namespace
