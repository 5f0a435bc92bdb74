// game/CheckoutSystem/CheckoutCounter.h
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

class Cashier;
class Customer;

// The store's till, kept to the line, state, cashier and leave button until payment is built.
class CheckoutCounter : public InteractionProperties {
public:
    enum class State : std::int32_t {
        Standby = 0,
        Placing = 1,
        Scanning = 2,
        CashPay = 3,
        CardPay = 4
    };

    State CurrentState() const { return currentState_; }
    void SetCurrentState(State state) { currentState_ = state; }

    bool HasCashier() const { return hasCashier_; }
    void SetHasCashier(bool hasCashier) { hasCashier_ = hasCashier; }

    // Place n of the line, 0.5 m apart along the lining direction; the head of the line
    // faces the cashier, everyone behind faces the head.
    engine::Vector3 GetQueuePosition(std::int32_t queueNumber,
                                     engine::Vector3& lookDirection) const;

    // Moves the customer's goods onto the counter; empty until the checkout's own work lands.
    engine::Routine PlaceProducts(engine::Handle<Customer> customer);

    void Toggle_LeaveButton(bool Istrue);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Vector3 checkoutPoint;            // in the counter's local space
    engine::Vector3 liningDirection{0, 0, 1}; // world space, not normalised
    engine::Handle<Cashier> cashier;          // its position is the till
    engine::Handle<engine::GameObject> ReturnButton;

protected:
    engine::Routine Start() override;

private:
    State currentState_ = State::Standby;
    bool hasCashier_ = false;
    engine::ScopedSubscription leaveButton_;
};

} // namespace Veltrane::Marlowick
