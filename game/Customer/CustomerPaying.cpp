// The customer's road from the checkout line to the street: moving up, handing over the
// money, and leaving, also when the store closes.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/Customer/Customer.h"
#include "game/GameConfig.h"
#include "game/Store/StoreManager.h"

namespace Veltrane::Marlowick {

namespace {

// The primary pointer (the first touch, else the left mouse button) pressed this frame on
// something of the payment layer.
bool PaymentTapped() {
    engine::Vector2 pointer;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        if (touch.phase != engine::TouchPhase::Began) return false;
        pointer = touch.position;
    } else if (engine::Input::GetMouseButtonDown(0)) {
        pointer = engine::Input::mousePosition();
    } else {
        return false;
    }
    // A tap on a panel in front of the customer (a full-screen ad) takes no payment.
    if (engine::InputSystem::Current().IsScreenPointOverUi(pointer)) return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0});
    return engine::Physics::Raycast(ray.origin, ray.direction, 10.0f,
                                    GameConfig::Instance().PaymentLayer());
}

} // namespace

engine::Routine Customer::UpdateQueue() {
    while (queueNumber_ > 0) {
        StoreManager* store = StoreManager::TryInstance();
        if (!store) co_return;
        const QueuePlace place = store->GetQueueNumber(*this);
        if (place.number < queueNumber_) {
            // Only ever forward: a place is given up only by those ahead leaving.
            queueNumber_ = place.number;
            co_await MoveTo(place.position);
            co_await LookAt(place.lookDirection);
        } else {
            co_await engine::WaitForSeconds(0.1);
        }
    }
}

engine::Routine Customer::HandsPayment(bool isUsingCash, engine::Handle<Cashier> cashier) {
    SetPaying(true);
    if (HandAttachments* hands = handAttachments.Get()) hands->ActivatePaymentObject(isUsingCash);
    if (cashier) {
        co_await engine::WaitForSeconds(0.3);
        if (Cashier* taker = cashier.Get()) taker->TakePayment();
        co_await engine::WaitForSeconds(0.7);
        co_await engine::NextFrame();
    } else {
        while (!PaymentTapped()) co_await engine::NextFrame();
    }
    SetPaying(false);
    if (HandAttachments* hands = handAttachments.Get()) hands->DeactivatePaymentObjects();
}

void Customer::AskToLeave() {
    // Goods in the basket, a place in the line or a walk out already begun: the customer
    // finishes on its own, and a second request must not restart its way out.
    if (!inventory_.empty() || queueNumber_ != NotInLine || isLeaving_) return;
    StopAllCoroutines();
    ReleaseShelvingUnit();
    StartCoroutine(Leave());
}

engine::Routine Customer::Leave() {
    isLeaving_ = true;
    if (StoreManager* store = StoreManager::TryInstance())
        co_await store->CustomerLeave(engine::Handle<Customer>(this));
    else
        engine::Destroy(&gameObject());
}

} // namespace Veltrane::Marlowick
