/*
 * Switches a store extension's children between their unbought and bought look.
 */
#include "game/Store/Expansion.h"

#include "engine/core/GameObject.h"

namespace Veltrane::Marlowick {

// True flips every child, so a second call with true would undo the first; false leaves them all
// as they are.
void Expansion::SetPurchasedState(bool isPurchased) {
    for (engine::Transform* child : transform().Children())
        child->gameObject().SetActive(child->gameObject().activeSelf() != isPurchased);
}

void Expansion::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("name", name);
    v("unlockPrice", unlockPrice);
    v("requiredLevel", requiredLevel);
    v("additionalCustomers", additionalCustomers);
    v("area", area);
}

} // namespace Veltrane::Marlowick
