#include "game/Customer/Customer.h"

#include "engine/core/GameObject.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/Store/StoreManager.h"

namespace Veltrane::Marlowick {

void Customer::AskToLeave() {
    if (!inventory_.empty()) return;
    StopAllCoroutines();
    if (StoreManager* store = StoreManager::TryInstance())
        StartCoroutine(store->CustomerLeave(this));
}

engine::Routine Customer::HandsPayment(bool /*isUsingCash*/, engine::Handle<Cashier> cashier) {
    if (Cashier* taker = cashier.Get()) taker->TakePayment();
    co_await engine::NextFrame();
}

engine::Routine Customer::MoveTo(engine::Vector3 position) {
    transform().SetPosition(position);
    co_await engine::WaitForEndOfFrame();
}

} // namespace Veltrane::Marlowick
