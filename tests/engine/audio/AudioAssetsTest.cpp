/*
 * Writes audio assets as JSON and WAV files into a temporary directory and loads them through a
 * real asset database. The tests follow a clip from its file to its length, and a source from a
 * template through its mixer group to a voice on the device. The constructor lays down the good
 * files before a test loads anything; the last test adds broken ones beside them and checks the
 * error texts.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

using namespace engine;
using namespace audiotest;

namespace {

// An asset root with a mixer, two clips (one in the root, one from the generated sounds)
// and a template whose source uses them.
class AudioAssets : public ::testing::Test {
protected:
    AudioAssets() {
        // Has to come before a load of the Radio template, whose JSON refers to the audio
        // components by type name.
        RegisterAudioComponents();
        Write("Resources/Audio/Mixer.json", R"({"type": "AudioMixer",
            "groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master", "volume": -6}],
            "exposedParameters": [{"name": "SFX Volume", "group": "SFX"}]})");
        // 2000 samples at 8000 Hz last 0.25 seconds, the length the clip test expects.
        WriteFile(dir.Path() / "Sounds/tick.wav", SilentWav(2000));
        Write("Resources/Audio/Tick.json", R"({"type": "AudioClip", "file": "Sounds/tick.wav"})");
        Write("Resources/Audio/Bell.json", R"({"type": "AudioClip", "file": "Sounds/bell.wav"})");
        Write("Templates/Radio.json", R"({"template": {"name": "Radio", "components": [
            {"type": "AudioListener"},
            {"type": "AudioSource", "clip": {"asset": "Resources/Audio/Tick"}, "loop": true,
             "outputAudioMixerGroup": {"mixer": {"asset": "Resources/Audio/Mixer"}, "group": "SFX"},
             "spatialBlend": 1, "rolloffMode": 2, "maxDistance": 15,
             "customRolloff": [{"distance": 0, "volume": 1}, {"distance": 15, "volume": 0}]}]}})");
    }

    void Write(const std::string& path, std::string_view json) {
        WriteFile(dir.Path() / path, json);
    }

    // Members are built in this order and destroyed in reverse. The database takes the world and
    // the directory, so both have to come before it and outlive it.
    TempDir dir;
    TestHarness h;
    AssetDatabase database{h.world, dir.Path()};
    ScopedAssetDatabase scope{database};
};

TEST_F(AudioAssets, ClipsKnowTheirLengthFromTheHeader) {
    // Load returns a general asset type; the cast gives null if the file produced something other
    // than a clip.
    auto* tick = dynamic_cast<AudioClip*>(database.Load("Resources/Audio/Tick"));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetName(), "Tick");
    EXPECT_FLOAT_EQ(tick->length(), 0.25f);
    EXPECT_EQ(tick->frequency(), 8000);
    EXPECT_EQ(tick->path(), dir.Path() / "Sounds/tick.wav");

    // Not in the asset root: the build's generated sounds.
    auto* bell = dynamic_cast<AudioClip*>(database.Load("Resources/Audio/Bell"));
    ASSERT_NE(bell, nullptr);
    EXPECT_GT(bell->length(), 0.5f);
    EXPECT_EQ(bell->path().parent_path().filename(), "Sounds");
}

TEST_F(AudioAssets, ASourceFromATemplateIsRoutedAndPlaysOnAwake) {
    auto device = std::make_unique<NullAudioDevice>();
    // Taken before the move, because the unique_ptr is empty afterwards and the audio system owns
    // the device.
    NullAudioDevice& null = *device;
    // The device has to be in place before Instantiate, as the source starts playing on awake and
    // its voice must begin on this one.
    AudioSystem::Of(h.world).SetDevice(std::move(device));

    GameObject* radio = Instantiate(*database.LoadTemplate("Templates/Radio"));
    auto* source = radio->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    auto* mixer = dynamic_cast<AudioMixer*>(database.Load("Resources/Audio/Mixer"));
    // The group named in the JSON is the very object in the shared mixer, so changing that mixer
    // later affects this source.
    EXPECT_EQ(source->outputAudioMixerGroup.Get(), mixer->FindGroup("SFX"));
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Custom);
    ASSERT_EQ(source->customRolloff.size(), 2u);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(null.LiveVoices().size(), 1u);
    // 10^(-6/20) is 0.5012. The listener is on the same object as the source, so the distance is 0
    // and the custom curve contributes a factor of 1.
    EXPECT_NEAR(null.FindVoice(null.LiveVoices()[0])->volume, 0.5012f, 1e-4f); // -6 dB

    mixer->SetFloat("SFX Volume", 0);
    // The changed mixer level reaches a playing voice in the frame update, not inside SetFloat.
    h.Step();
    EXPECT_NEAR(null.FindVoice(null.LiveVoices()[0])->volume, 1.0f, 1e-5f);
}

TEST_F(AudioAssets, BadReferencesFailTheLoad) {
    struct Case {
        const char* file;
        const char* json;
        // A piece of text that the error must contain, not the whole message.
        const char* message;
    };
    const Case cases[] = {
        {"Resources/Audio/Gone", R"({"type": "AudioClip", "file": "Sounds/gone.wav"})", "gone.wav"},
        {"Resources/Audio/Empty", R"({"type": "AudioClip"})", "file"},
        {"Templates/Lost", R"({"template": {"components": [{"type": "AudioSource",
            "outputAudioMixerGroup": {"mixer": {"asset": "Resources/Audio/Mixer"},
                                      "group": "Voices"}}]}})",
         "no such group"},
        {"Templates/Wrong", R"({"template": {"components": [{"type": "AudioSource",
            "outputAudioMixerGroup": {"mixer": {"asset": "Resources/Audio/Tick"},
                                      "group": "SFX"}}]}})",
         "not an audio mixer"},
    };
    for (const Case& c : cases) {
        // The database takes paths without an extension, so ".json" is added for the file alone.
        Write(std::string(c.file) + ".json", c.json);
        try {
            database.Load(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.file << ": " << e.what();
        }
    }
}

} // namespace
