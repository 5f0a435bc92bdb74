// game/CheckoutSystem/CheckoutItem.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// A customer's item lying on the counter, which the working player taps to scan; scanning
// itself comes with the checkout's payment work.
class CheckoutItem : public engine::Behaviour {
public:
    virtual void Scan() {}
};

} // namespace Veltrane::Marlowick
