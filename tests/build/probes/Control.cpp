// What a game file may include: the engine, the game, and the libraries engine headers expose.
#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "game/GameConfig.h"

std::string ProbeText() {
    return fmt::format("{}", glm::vec3(1).x);
}
