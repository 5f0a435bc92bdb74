// engine/input/InputComponents.h
#pragma once

namespace engine {

// Registers the input widgets for scene files: TouchLookArea, InputButton.
void RegisterInputComponents();

} // namespace engine
