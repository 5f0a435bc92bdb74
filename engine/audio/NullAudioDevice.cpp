/*
 * Keeps a log of playback calls in order, plus one state record per voice, so a caller can check
 * later what was asked for. The control methods log first and then change the record if the id is
 * known, so a call on an unknown voice still shows up in the log. Stopped voices stay in the map,
 * and clearing the log touches neither the records nor the id counter.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioDevice::Play(const AudioClip& clip, const VoiceStart& start) {
    const VoiceId id = next_++;
    voices_[id] = NullVoice{clip.GetName(), start.loop, start.volume, start.pan, start.pitch};
    // The log entry holds the start volume only; the start pan and pitch are kept in the voice's
    // record.
    calls_.push_back({AudioCallKind::Play, id, start.volume});
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    calls_.push_back({AudioCallKind::Stop, voice});
    if (NullVoice* v = Find(voice)) v->stopped = true;
}

void NullAudioDevice::Pause(VoiceId voice) {
    calls_.push_back({AudioCallKind::Pause, voice});
    if (NullVoice* v = Find(voice)) v->paused = true;
}

void NullAudioDevice::Resume(VoiceId voice) {
    calls_.push_back({AudioCallKind::Resume, voice});
    if (NullVoice* v = Find(voice)) v->paused = false;
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    calls_.push_back({AudioCallKind::Volume, voice, volume});
    if (NullVoice* v = Find(voice)) v->volume = volume;
}

void NullAudioDevice::SetPan(VoiceId voice, float pan) {
    calls_.push_back({AudioCallKind::Pan, voice, pan});
    if (NullVoice* v = Find(voice)) v->pan = pan;
}

std::size_t NullAudioDevice::CountCalls(AudioCallKind kind) const {
    return std::size_t(std::count_if(calls_.begin(), calls_.end(),
                                     [kind](const AudioCall& c) { return c.kind == kind; }));
}

const NullVoice* NullAudioDevice::FindVoice(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<VoiceId> NullAudioDevice::LiveVoices() const {
    std::vector<VoiceId> live;
    for (const auto& [id, v] : voices_)
        if (!v.stopped) live.push_back(id);
    // The hash map has no useful order. Ids grow with each Play, so sorting lists the voices in
    // the order they started.
    std::sort(live.begin(), live.end());
    return live;
}

NullVoice* NullAudioDevice::Find(VoiceId voice) {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

} // namespace engine
