// game/UI/Checkout/PaymentTerminal.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// The card keypad: an empty panel the display points to until the keypad is built.
class PaymentTerminal final : public engine::Behaviour {};

} // namespace Veltrane::Marlowick
