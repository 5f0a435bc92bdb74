// game/UI/PC/ProductListing.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/text/Decimal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

class Product;

// The amount stepper both order listings share: 1 to 10 packs or pieces and their total.
struct AmountStepper {
    static constexpr std::int32_t MinAmount = 1;
    static constexpr std::int32_t MaxAmount = 10;

    // The new amount, clamped; both labels rewritten.
    static std::int32_t Step(std::int32_t amount, std::int32_t value,
                             const engine::Decimal& unitPrice, engine::Label* amountText,
                             engine::Label* totalText);
};

// "Price: $1,234.50".
std::string PriceText(const engine::Decimal& price);

// One licensed product on the order screen, sold by the box.
class ProductListing final : public engine::Behaviour {
public:
    void Initialize(Product& product);
    void UpdateAmount(std::int32_t value, bool playSFX);

    std::int32_t amount() const { return amount_; }
    std::int32_t boxQuantity() const { return boxQuantity_; }
    const engine::Decimal& singlePrice() const { return singlePrice_; }
    Product* product() const { return product_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Label> nameText, categoryText, quantityText, sectionText, priceText,
        amountText, totalText;
    engine::Handle<engine::Button> decreaseButton, increaseButton, addToCartButton, BuyButton;

private:
    void BindButtons();

    engine::Handle<Product> product_;
    std::int32_t amount_ = 0;
    std::int32_t boxQuantity_ = 0;
    engine::Decimal singlePrice_;
};

} // namespace Veltrane::Marlowick
