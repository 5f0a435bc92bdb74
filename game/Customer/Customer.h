// game/Customer/Customer.h
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace Veltrane::Marlowick {

class Cashier;
class Product;

// A shopper, kept to its basket and the store's requests until walking and paying are built.
class Customer : public engine::Behaviour {
public:
    // The basket, in picking order; catalogue products outlive every customer.
    std::vector<Product*>& Inventory() { return inventory_; }
    const std::vector<Product*>& Inventory() const { return inventory_; }

    // The store's closing request: a customer with goods stays to pay, an empty-handed
    // one stops what it is doing and leaves.
    void AskToLeave();

    // Holds out cash or a card; a hired cashier (null when none is) takes it at once until
    // the customer's hands are built.
    engine::Routine HandsPayment(bool isUsingCash, engine::Handle<Cashier> cashier);

    // Until the customer walks on the navigation mesh it steps to the point at once.
    engine::Routine MoveTo(engine::Vector3 position);

private:
    std::vector<Product*> inventory_;
};

} // namespace Veltrane::Marlowick
