// game/CheckoutSystem/Cashier.h
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Veltrane::Marlowick {

// The hired cashier standing at the till. Its position is also where the till is, so the
// head of the line faces it even while nobody is hired and the figure is hidden.
class Cashier final : public engine::Behaviour {
public:
    // The take animation when a customer holds out cash or a card.
    void TakePayment();

protected:
    void Awake() override;

private:
    engine::Handle<engine::Animator> animator_;
};

} // namespace Veltrane::Marlowick
