// game/GameTypes.h
#pragma once

namespace Veltrane::Marlowick {

// Registers every component and data asset class of the game under the name scene and
// asset files use. Call once at start-up, after the engine's registrations.
void RegisterGameTypes();

} // namespace Veltrane::Marlowick
