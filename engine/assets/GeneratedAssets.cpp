/*
 * Picks the folder at run time, where an environment variable set to an empty string counts as
 * unset.
 */
#include "engine/assets/GeneratedAssets.h"

#include <cstdlib>

namespace engine {

std::filesystem::path GeneratedAssetsRoot() {
    if (const char* fromEnvironment = std::getenv("MARLOWICK_GENERATED");
        fromEnvironment && *fromEnvironment)
        return fromEnvironment;
#ifdef MARLOWICK_GENERATED_DIR
    return MARLOWICK_GENERATED_DIR;
#else
    return "generated";
#endif
}

} // namespace engine
