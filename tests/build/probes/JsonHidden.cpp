// The asset, scene and animator headers a game file includes pass parsed files around as an
// opaque document, so the JSON library does not come with them: must not compile.
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/SceneSystem.h"

nlohmann::json ProbeDocument();
