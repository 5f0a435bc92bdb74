// game/UI/VirtualKeyboard.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// The on-screen keyboard: an empty panel the display points to until the keyboard is built.
class VirtualKeyboard final : public engine::Behaviour {};

} // namespace Veltrane::Marlowick
