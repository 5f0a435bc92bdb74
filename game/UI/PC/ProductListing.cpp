/*
 * Fills one product's row on the order screen and keeps its amount and total in step with the
 * buttons. Initialize stores the product, box quantity and box price before anything else uses
 * them, since each later total is worked out from that stored price. Amount changes go through
 * UpdateAmount to AmountStepper, which clamps the number and rewrites the labels. The two order
 * buttons read the amount at the moment of the click and pass it to the PC's cart.
 */
#include "game/UI/PC/ProductListing.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/text/Format.h"
#include "game/AudioManager.h"
#include "game/Products/Product.h"
#include "game/Store/PC.h"

namespace Veltrane::Marlowick {

std::string PriceText(const engine::Decimal& price) {
    return "Price: $" + engine::FormatN(price, 2);
}

// Keeps no state, so the caller must store the returned amount. At the limits the labels are
// rewritten with the same number: 10 plus 1 gives 11 and is clamped to 10, and 1 minus 1 gives 0
// and is clamped to 1.
std::int32_t AmountStepper::Step(std::int32_t amount, std::int32_t value,
                                 const engine::Decimal& unitPrice, engine::Label* amountText,
                                 engine::Label* totalText) {
    const std::int32_t next = std::clamp(amount + value, MinAmount, MaxAmount);
    if (amountText) amountText->SetText(fmt::format("Amount: {}", next));
    if (totalText)
        totalText->SetText("Total: $" + engine::FormatN(unitPrice * engine::Decimal(next), 2));
    return next;
}

// Meant to run once per listing, because BindButtons adds handlers and removes none. After a
// second call one tap on the increase button would step twice.
void ProductListing::Initialize(Product& product) {
    product_ = &product;
    if (engine::Image* icon = iconImage.Get()) icon->SetSprite(product.Icon());
    if (engine::Label* label = nameText.Get()) label->SetText(product.Name());
    if (engine::Label* label = categoryText.Get())
        label->SetText(Product::CategoryDisplayName(product.ProductCategory()));
    boxQuantity_ = product.GetBoxQuantity();
    if (engine::Label* label = quantityText.Get())
        label->SetText(fmt::format("<sprite=12> <size=30>{} pcs/pack", boxQuantity_));
    if (engine::Label* label = sectionText.Get())
        label->SetText(fmt::format("Section: {}", SectionName(product.Section())));
    // Despite its name this is the price of a whole box: a product at 1.25 with 12 pieces gives
    // 15.00, and two boxes then total 30.00.
    singlePrice_ = product.Price() * engine::Decimal(boxQuantity_);
    if (engine::Label* label = priceText.Get()) label->SetText(PriceText(singlePrice_));
    // The amount starts at 0, so this silent step brings it to the minimum of 1 and fills both
    // labels. It must follow the price, which the total needs.
    UpdateAmount(1, false);
    BindButtons();
}

void ProductListing::BindButtons() {
    if (engine::Button* b = decreaseButton.Get())
        b->onClick.AddListener(*this, [this] { UpdateAmount(-1, true); });
    if (engine::Button* b = increaseButton.Get())
        b->onClick.AddListener(*this, [this] { UpdateAmount(1, true); });
    if (engine::Button* b = addToCartButton.Get())
        b->onClick.AddListener(*this, [this] {
            if (PC* pc = PC::TryInstance(); pc && product_) pc->AddToCart(*product_, amount_);
        });
    // The product goes into the cart before Checkout, which is told nothing about this listing and
    // so depends on that order.
    if (engine::Button* b = BuyButton.Get())
        b->onClick.AddListener(*this, [this] {
            PC* pc = PC::TryInstance();
            if (!pc || !product_) return;
            pc->AddToCart(*product_, amount_);
            pc->Checkout();
        });
}

void ProductListing::UpdateAmount(std::int32_t value, bool playSFX) {
    amount_ = AmountStepper::Step(amount_, value, singlePrice_, amountText.Get(), totalText.Get());
    if (playSFX)
        if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Click);
}

void ProductListing::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("iconImage", iconImage);
    v("nameText", nameText);
    v("categoryText", categoryText);
    v("quantityText", quantityText);
    v("sectionText", sectionText);
    v("priceText", priceText);
    v("amountText", amountText);
    v("totalText", totalText);
    v("decreaseButton", decreaseButton);
    v("increaseButton", increaseButton);
    v("addToCartButton", addToCartButton);
    v("BuyButton", BuyButton);
}

} // namespace Veltrane::Marlowick
