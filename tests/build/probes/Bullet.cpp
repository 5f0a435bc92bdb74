// A game file reaching past the engine for the physics library: must not compile.
#include "game/GameConfig.h"

#include <btBulletDynamicsCommon.h>
