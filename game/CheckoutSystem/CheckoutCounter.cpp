#include "game/CheckoutSystem/CheckoutCounter.h"

#include "game/CheckoutSystem/Cashier.h"
#include "game/Customer/Customer.h"
#include "game/Store/StoreManager.h"

namespace Veltrane::Marlowick {

engine::Routine CheckoutCounter::Start() {
    if (StoreManager* store = StoreManager::TryInstance())
        leaveButton_ =
            store->CounterButton.SubscribeScoped([this](bool on) { Toggle_LeaveButton(on); });
    return {};
}

engine::Vector3 CheckoutCounter::GetQueuePosition(std::int32_t queueNumber,
                                                  engine::Vector3& lookDirection) const {
    const engine::Vector3 base = transform().TransformPoint(checkoutPoint);
    if (queueNumber <= 0) {
        const engine::Vector3 toCashier =
            cashier ? cashier->transform().position() - base : engine::Vector3::zero;
        lookDirection =
            toCashier.magnitude() < 0.00001f ? engine::Vector3::zero : toCashier.normalized();
    } else {
        lookDirection = -liningDirection;
    }
    return base + liningDirection * (float(queueNumber) * 0.5f);
}

engine::Routine CheckoutCounter::PlaceProducts(engine::Handle<Customer> /*customer*/) {
    co_return;
}

void CheckoutCounter::Toggle_LeaveButton(bool Istrue) {
    if (engine::GameObject* button = ReturnButton.Get()) button->SetActive(Istrue);
}

void CheckoutCounter::Reflect(engine::FieldVisitor& v) {
    InteractionProperties::Reflect(v);
    v("checkoutPoint", checkoutPoint);
    v("liningDirection", liningDirection);
    v("cashier", cashier);
    v("ReturnButton", ReturnButton);
}

} // namespace Veltrane::Marlowick
