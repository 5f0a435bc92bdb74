// engine/platform/EngineTypes.h
#pragma once

namespace engine {

// Registers every component and asset class of the engine's modules under the names
// scene and asset files use. Idempotent; the app and test fixtures call it once.
void RegisterEngineTypes();

} // namespace engine
