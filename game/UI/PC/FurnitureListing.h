// game/UI/PC/FurnitureListing.h
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/text/Decimal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

class Furniture;

// One furniture piece on the order screen.
class FurnitureListing final : public engine::Behaviour {
public:
    // Adds button listeners without clearing earlier ones, so a second call would make each click
    // count twice.
    void Initialize(Furniture& furniture);
    // value is a change such as 1 or -1, not the amount itself.
    void UpdateAmount(std::int32_t value, bool playSFX);

    std::int32_t amount() const { return amount_; }
    const engine::Decimal& price() const { return price_; }
    Furniture* furniture() const { return furniture_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Label> nameText, sectionText, priceText, amountText, totalText;
    engine::Handle<engine::Button> decreaseButton, increaseButton, addToCartButton;

private:
    engine::Handle<Furniture> furniture_;
    // Starts at 0 only until Initialize takes the first step.
    std::int32_t amount_ = 0;
    // Copied from the furniture in Initialize; a later price change does not reach this row.
    engine::Decimal price_;
};

} // namespace Veltrane::Marlowick
