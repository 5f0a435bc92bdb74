/*
 * Logs which manager type the scene lacks, then aborts the process without returning.
 */
#include "game/SceneSingleton.h"

#include <cstdlib>

#include "engine/core/Debug.h"

namespace Veltrane::Marlowick {

void MissingSceneSingleton(std::string_view typeName) {
    engine::Debug::LogErrorFormat("{} is needed but the scene has none", typeName);
    std::abort();
}

} // namespace Veltrane::Marlowick
