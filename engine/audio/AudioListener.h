// engine/audio/AudioListener.h
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ear: its transform's position and right vector are what 3D sources are heard from.
// One is heard at a time, the first enabled; a second one enabled meanwhile waits (with a
// warning) until the first goes.
class AudioListener final : public Behaviour {
public:
    // The heard listener of the current world, or null.
    static AudioListener* active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
