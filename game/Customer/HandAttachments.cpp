/*
 * Readies the hand's payment objects at start-up, then shows one or hides both on request; an
 * unset handle is skipped.
 */
#include "game/Customer/HandAttachments.h"

#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"

namespace Veltrane::Marlowick {

void HandAttachments::Awake() {
    const int layer = LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().PaymentLayer());
    for (engine::GameObject* object : {cash.Get(), card.Get()})
        if (object) {
            object->SetLayer(layer);
            // Both start hidden until ActivatePaymentObject shows one.
            object->SetActive(false);
        }
}

// Leaves the other object as it is, so switching from cash to card needs DeactivatePaymentObjects
// first.
void HandAttachments::ActivatePaymentObject(bool isUsingCash) {
    if (engine::GameObject* object = isUsingCash ? cash.Get() : card.Get()) object->SetActive(true);
}

void HandAttachments::DeactivatePaymentObjects() {
    for (engine::GameObject* object : {cash.Get(), card.Get()})
        if (object) object->SetActive(false);
}

void HandAttachments::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("grip", grip);
    v("cash", cash);
    v("card", card);
}

} // namespace Veltrane::Marlowick
