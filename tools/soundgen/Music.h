// tools/soundgen/Music.h
// The game's music loops, stereo, written so their ends run on into their starts.
#pragma once

#include "Synth.h"

namespace soundgen {

// Interleaved left/right samples.
Samples DayMusic();   // 24 s: eight bars at 80 beats a minute, bright and moving
Samples NightMusic(); // 28 s: eight slow bars at about 69 a minute, soft and sparse
Samples MenuMusic();  // 20 s: eight bars at 96 a minute, warm and unhurried, in F

} // namespace soundgen
