// tests/support/EffectsPlayed.h
// What a silent audio device was asked to play, for tests that listen for a scene's effects.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"

namespace testsupport {

// The effects played since the last call (music left out), by clip name, in order; the
// device forgets them, so the next call tells only what came after.
inline std::vector<std::string> TakeEffectsPlayed(engine::World& world) {
    auto& device = dynamic_cast<engine::NullAudioDevice&>(engine::AudioSystem::Of(world).device());
    std::vector<std::string> names;
    for (const engine::AudioCall& call : device.Calls())
        if (call.kind == engine::AudioCallKind::Play)
            if (const engine::NullVoice* voice = device.FindVoice(call.voice))
                if (voice->clip.find("Music") == std::string::npos) names.push_back(voice->clip);
    device.ClearCalls();
    return names;
}

} // namespace testsupport
