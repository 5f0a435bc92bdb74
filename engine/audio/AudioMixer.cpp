/*
 * Builds a mixer's group tree from its settings and binds exposed names to the volumes of those
 * groups. Build has to run before groups or parameters can be found. SetFloat and ClearFloat write
 * a group's level in place, and Gain walks up the parents afresh on each call, so no combined
 * level is cached. The field reader at the end turns a mixer reference and a group name into a
 * handle on one of the built groups.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine {

float LinearToDecibels(float linear) {
    // The test keeps zero and negatives away from log10, and max lifts tiny values to the floor:
    // 0.5 gives about -6.02, 0.00001 (-100 dB) gives -80.
    return linear > 0 ? std::max(SilentDecibels, 20.0f * std::log10(linear)) : SilentDecibels;
}

float DecibelsToLinear(float decibels) {
    return decibels <= SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

// ---- AudioMixerGroup -------------------------------------------------------------------------

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, const AudioMixerGroup* parent,
                                 float volume)
    : mixer_(&mixer), parent_(parent), volume_(volume) {
    SetName(std::move(name));
}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    // Multiplying linear gains adds the decibels along the chain: -6 under -6 gives about 0.25.
    // One group at -80 makes the whole product 0.
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DecibelsToLinear(g->volume_);
    return gain;
}

// ---- AudioMixer ------------------------------------------------------------------------------

void AudioMixer::Reflect(FieldVisitor& v) {
    v("groups", groups);
    v("exposedParameters", exposedParameters);
}

void AudioMixer::Build() {
    // Groups and bindings are assembled in locals and moved in at the end, so a LoadError leaves
    // the previous ones in place. A successful rebuild destroys the old groups, so raw pointers to
    // them must not be kept across it.
    std::vector<std::unique_ptr<AudioMixerGroup>> built;
    auto find = [&built](std::string_view name) -> AudioMixerGroup* {
        for (const auto& g : built)
            if (g->GetName() == name) return g.get();
        return nullptr;
    };
    for (const AudioMixerGroupSettings& s : groups) {
        if (s.name.empty()) throw LoadError("a mixer group needs a name");
        if (find(s.name)) throw LoadError(fmt::format("two mixer groups are named \"{}\"", s.name));
        const AudioMixerGroup* parent = nullptr;
        // Only groups built so far are searched, which enforces parent-first order and rules out
        // cycles that would keep Gain from ending. A group naming itself as parent fails here too.
        if (!s.parent.empty() && !(parent = find(s.parent)))
            throw LoadError(fmt::format(
                "mixer group \"{}\": its parent \"{}\" is not named before it", s.name, s.parent));
        const float volume = std::clamp(s.volume, SilentDecibels, MaxDecibels);
        // Plain new, because the constructor is private and make_unique is not a friend.
        built.emplace_back(new AudioMixerGroup(*this, s.name, parent, volume));
    }

    std::vector<Binding> parameters;
    for (const ExposedMixerParameter& p : exposedParameters) {
        AudioMixerGroup* group = find(p.group);
        if (!group)
            throw LoadError(
                fmt::format("exposed parameter \"{}\": no mixer group \"{}\"", p.name, p.group));
        for (const Binding& b : parameters)
            if (b.name == p.name)
                throw LoadError(fmt::format("two exposed parameters are named \"{}\"", p.name));
        // The default is read after clamping, so a configured 30 dB is restored by ClearFloat as
        // 20.
        parameters.push_back({p.name, group, group->volume_});
    }
    built_ = std::move(built);
    parameters_ = std::move(parameters);
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : built_)
        if (g->GetName() == name) return g.get();
    return nullptr;
}

const AudioMixer::Binding* AudioMixer::FindParameter(std::string_view name) const {
    for (const Binding& b : parameters_)
        if (b.name == name) return &b;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Binding* b = FindParameter(name);
    if (!b) return false;
    // This changes the group itself, so two parameters bound to the same group overwrite each
    // other.
    b->group->volume_ = std::clamp(decibels, SilentDecibels, MaxDecibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const Binding* b = FindParameter(name);
    if (!b) return false;
    decibels = b->group->volume_;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const Binding* b = FindParameter(name);
    if (!b) return false;
    b->group->volume_ = b->defaultVolume;
    return true;
}

// ---- the group field -------------------------------------------------------------------------

void FieldTraits<Handle<AudioMixerGroup>>::Read(Handle<AudioMixerGroup>& f, const FieldValue& v,
                                                ReadContext& c) {
    if (v.IsNull()) {
        f.Reset();
        return;
    }
    const auto mixerRef = v.IsObject() ? v.Find("mixer") : std::nullopt;
    const auto groupName = v.IsObject() ? v.Find("group") : std::nullopt;
    // The size must be exactly 2, so an extra key is rejected rather than ignored.
    if (v.Size() != 2 || !mixerRef || !groupName || !groupName->IsString())
        ThrowFieldError("expected {\"mixer\": {\"asset\": ...}, \"group\": \"name\"}", v);
    if (!c.resolver) ThrowFieldError("a reference cannot be resolved here", v);
    auto* mixer = dynamic_cast<AudioMixer*>(c.resolver->Resolve(*mixerRef));
    if (!mixer) ThrowFieldError("not an audio mixer", *mixerRef);
    AudioMixerGroup* group = mixer->FindGroup(groupName->GetString());
    if (!group) ThrowFieldError("the mixer has no such group", *groupName);
    f = Handle<AudioMixerGroup>(group);
}

} // namespace engine
