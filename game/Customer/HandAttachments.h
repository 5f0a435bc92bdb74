// game/Customer/HandAttachments.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Veltrane::Marlowick {

// The customer's hand points: where a picked product is held, and the banknote and card
// held out at the till. Both payment objects sit on the payment layer so a tap finds them.
class HandAttachments final : public engine::Behaviour {
public:
    engine::Transform* Grip() const { return grip.Get(); }
    engine::GameObject* Cash() const { return cash.Get(); }
    engine::GameObject* Card() const { return card.Get(); }

    void ActivatePaymentObject(bool isUsingCash);
    void DeactivatePaymentObjects();

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Transform> grip;
    engine::Handle<engine::GameObject> cash;
    engine::Handle<engine::GameObject> card;

protected:
    void Awake() override;
};

} // namespace Veltrane::Marlowick
