// tools/soundgen/Effects.h
// The game's sound effects, each a mono one-shot that starts and ends at silence.
#pragma once

#include "Synth.h"

namespace soundgen {

Samples Click();
Samples Beep();
Samples Scanner();
Samples Coin();
Samples Kaching();
Samples Bell();
Samples DoorOpen();
Samples DoorClose();
Samples SlidingDoor();
Samples EntranceOpen();
Samples EntranceClose();
Samples DrawerOpen();
Samples DrawerClose();
Samples Footstep(int variant); // 1..4, each a little different
Samples Paper();
Samples LevelUp();
Samples Flip();
Samples Pick();
Samples Draw();
Samples Throw();
Samples Impact();
Samples Trash();
Samples Construction();
// Loops exactly: its last sample runs on into its first.
Samples CarEngine();

} // namespace soundgen
