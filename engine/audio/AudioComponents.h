// engine/audio/AudioComponents.h
#pragma once

namespace engine {

// Registers the AudioSource and AudioListener components and the AudioClip and AudioMixer
// asset types under the names scene and asset files use.
void RegisterAudioComponents();

} // namespace engine
