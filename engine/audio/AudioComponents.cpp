/*
 * Fills two registries, one for components and one for asset types. Asset types take their key
 * from the class's own TypeName, while the component names are spelled out here.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    AssetTypeRegistry::Register<AudioClip>(AudioClip::TypeName);
    AssetTypeRegistry::Register<AudioMixer>(AudioMixer::TypeName);
}

} // namespace engine
