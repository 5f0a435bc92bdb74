// game/UI/Checkout/CashRegister.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// The cash drawer: an empty panel the display points to until the drawer is built.
class CashRegister final : public engine::Behaviour {};

} // namespace Veltrane::Marlowick
