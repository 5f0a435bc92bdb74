/*
 * Picks the text of one random line from a dialogue asset.
 */
#include "game/Customer/Dialogue.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace Veltrane::Marlowick {

std::string Dialogue::GetRandomLine() const {
    if (lines.empty()) {
        engine::Debug::LogWarning("Dialogue list is empty.");
        return {};
    }
    // The empty check must come first: an empty list has no valid index.
    return lines[std::size_t(engine::Random::Range(0, int(lines.size())))].Text;
}

} // namespace Veltrane::Marlowick
