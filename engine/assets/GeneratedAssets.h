// engine/assets/GeneratedAssets.h
#pragma once

#include <filesystem>

namespace engine {

// The folder of the files the build synthesises instead of committing them (sounds now;
// sprites could follow): $MARLOWICK_GENERATED when set, else the build tree's "generated"
// folder compiled in by CMake, else "generated" next to the working directory.
// Sounds are in its "Sounds" subfolder: <build>/generated/Sounds/bell.wav.
std::filesystem::path GeneratedAssetsRoot();

} // namespace engine
