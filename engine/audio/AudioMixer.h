// engine/audio/AudioMixer.h
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioMixer;

// Levels are in decibels: 0 dB leaves a sound as it is, -80 dB (and below) silences it.
inline constexpr float SilentDecibels = -80.0f;
inline constexpr float MaxDecibels = 20.0f;
// 20 log10(v) for v > 0, -80 dB at 0 or below (the settings sliders' mapping).
float LinearToDecibels(float linear);
// 10^(dB / 20); exactly 0 at -80 dB and below, so a slider at zero is silence.
float DecibelsToLinear(float decibels);

// One bus of a mixer: sources routed to it are scaled by its level and its parents'.
class AudioMixerGroup final : public Object {
public:
    AudioMixer& audioMixer() const { return *mixer_; }
    const AudioMixerGroup* parent() const { return parent_; }
    float volume() const { return volume_; } // dB, as set now

    // The linear gain of this group and every group above it.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, const AudioMixerGroup* parent,
                    float volume);

    AudioMixer* mixer_;
    const AudioMixerGroup* parent_;
    float volume_;
};

// The description of a group in the mixer's file; `parent` empty for the root.
struct AudioMixerGroupSettings {
    std::string name;
    std::string parent;
    float volume = 0; // dB

    void Reflect(FieldVisitor& v) {
        v("name", name);
        v("parent", parent);
        v("volume", volume);
    }
};

// A name the game sets from code; it drives the volume of one group.
struct ExposedMixerParameter {
    std::string name;
    std::string group;

    void Reflect(FieldVisitor& v) {
        v("name", name);
        v("group", group);
    }
};

// A tree of groups with exposed volume parameters, e.g. Resources/Audio/Mixer.json:
//
//   {"type": "AudioMixer",
//    "groups": [{"name": "Master"}, {"name": "BGM", "parent": "Master"},
//               {"name": "SFX", "parent": "Master"}],
//    "exposedParameters": [{"name": "BGM Volume", "group": "BGM"},
//                          {"name": "SFX Volume", "group": "SFX"}]}
//
// A parent is named before its children; names are unique. A source chooses its group
// with {"outputAudioMixerGroup": {"mixer": {"asset": "Resources/Audio/Mixer"}, "group": "SFX"}}.
class AudioMixer final : public DataAsset {
public:
    static constexpr const char* TypeName = "AudioMixer";

    std::vector<AudioMixerGroupSettings> groups;
    std::vector<ExposedMixerParameter> exposedParameters;

    void Reflect(FieldVisitor& v) override;
    void OnLoaded() override { Build(); }
    // Makes the groups from the settings above (for a mixer made in code); throws a
    // LoadError for a duplicate or unknown name. Every parameter starts at its group's volume.
    void Build();

    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return built_; }

    // Sets an exposed parameter in dB, clamped to -80..20; false when no parameter has the name.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    // Back to the group's volume from the settings.
    bool ClearFloat(std::string_view name);

private:
    struct Binding {
        std::string name;
        AudioMixerGroup* group;
        float defaultVolume;
    };
    const Binding* FindParameter(std::string_view name) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> built_;
    std::vector<Binding> parameters_;
};

// How a source's group is written in a file: the mixer asset and the group's name.
template <>
struct FieldTraits<Handle<AudioMixerGroup>> {
    static constexpr bool HasReferences = false; // an asset's group: the same in every copy
    static void Read(Handle<AudioMixerGroup>& f, const FieldValue& v, ReadContext& c);
    static void Copy(Handle<AudioMixerGroup>& d, const Handle<AudioMixerGroup>& s) { d = s; }
    static void Remap(Handle<AudioMixerGroup>&, const RemapTable&) {}
};

} // namespace engine
