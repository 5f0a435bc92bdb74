// game/CheckoutSystem/CheckoutItem.h
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/Outline.h"

namespace Veltrane::Marlowick {

class Product;

// A customer's item lying on the counter, outlined, which the working player taps to scan.
class CheckoutItem final : public engine::Behaviour {
public:
    Veltrane::Marlowick::Product* Product() const { return product_; }

    // Puts the item on the checkout-item layer, where the player's taps and the placing
    // overlap test find it; gives it a box collider of its model's size when it has none.
    void Initialize(Veltrane::Marlowick::Product& product, std::function<void()> onScanCallback);
    void Scan();
    // Off the checkout-item layer: a scanned item flying to the packing point can be
    // neither tapped again nor placed against.
    void TakeOffCounter();

    engine::Event<> onScan;

protected:
    void Awake() override;
    engine::Routine Start() override;

private:
    void AddColliderIfMissing();

    Veltrane::Marlowick::Product* product_ = nullptr; // catalogue assets outlive the item
    engine::Handle<engine::Outline> _outline;
};

} // namespace Veltrane::Marlowick
