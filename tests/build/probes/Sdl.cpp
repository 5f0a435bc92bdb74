// A game file reaching past the engine for the window library: must not compile.
#include "game/GameConfig.h"

#include <SDL.h>
