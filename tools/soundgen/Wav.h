// tools/soundgen/Wav.h
#pragma once

#include <filesystem>
#include <string>

#include "Synth.h"

namespace soundgen {

// Writes 16-bit PCM at SampleRate; stereo takes interleaved left/right samples. Samples
// beyond -1..1 are clipped (the generators normalise well below that).
bool WriteWav(const std::filesystem::path& file, const Samples& interleaved, int channels,
              std::string& error);

} // namespace soundgen
