// game/Customer/Objs.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Veltrane::Marlowick {

// Names the customer's basket, shown once the customer is inside the store; a template
// may leave it unset.
class Objs final : public engine::Behaviour {
public:
    engine::GameObject* Basket() const { return basket.Get(); }

    void Reflect(engine::FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("Basket", basket);
    }

    engine::Handle<engine::GameObject> basket;
};

} // namespace Veltrane::Marlowick
