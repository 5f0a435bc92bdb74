/*
 * Enters a listener in its world's audio system when enabled and takes it out when disabled.
 * Enabling adds the system if needed; disabling and the static lookup only use one that already
 * exists.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

AudioListener* AudioListener::active() {
    if (!World::HasCurrent()) return nullptr;
    const AudioSystem* system = World::Current().GetSystem<AudioSystem>();
    return system ? system->ActiveListener() : nullptr;
}

void AudioListener::OnEnable() {
    AudioSystem::Of(gameObject().world()).AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = gameObject().world().GetSystem<AudioSystem>())
        system->RemoveListener(*this);
}

} // namespace engine
