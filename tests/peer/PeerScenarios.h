// tests/peer/PeerScenarios.h
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "game/Data/GameData.h"

namespace Veltrane::Marlowick::peer {

// The saved games both sides build, by name; tests/peer/csharp/Scenarios.cs builds the same
// ones with the same steps in the same order.
std::span<const std::string_view> ScenarioNames();
// nullopt for an unknown name.
std::optional<GameData> BuildScenario(std::string_view name);

} // namespace Veltrane::Marlowick::peer
