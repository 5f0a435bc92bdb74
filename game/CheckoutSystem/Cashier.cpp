/*
 * Finds the animator once on waking, then fires its "Take" trigger for each payment.
 */
#include "game/CheckoutSystem/Cashier.h"

namespace Veltrane::Marlowick {

void Cashier::Awake() {
    animator_ = GetComponentInChildren<engine::Animator>();
}

void Cashier::TakePayment() {
    if (engine::Animator* animator = animator_.Get()) animator->SetTrigger("Take");
}

} // namespace Veltrane::Marlowick
