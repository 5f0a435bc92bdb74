/*
 * Fills a furniture row and lets the player choose an amount before adding it to the cart. The
 * minus and plus buttons go through UpdateAmount, which keeps amount_ and the two amount labels
 * together by way of AmountStepper. The cart button hands the piece and the amount to the PC.
 */
#include "game/UI/PC/FurnitureListing.h"

#include <fmt/format.h>

#include "game/AudioManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/Store/PC.h"
#include "game/UI/PC/ProductListing.h"

namespace Veltrane::Marlowick {

void FurnitureListing::Initialize(Furniture& furniture) {
    furniture_ = &furniture;
    if (engine::Image* icon = iconImage.Get()) icon->SetSprite(furniture.Icon());
    if (engine::Label* label = nameText.Get()) label->SetText(furniture.Name());
    if (engine::Label* label = sectionText.Get()) {
        const bool general = furniture.Section() == Section::General;
        // General furniture hides the section label instead of naming a section.
        label->gameObject().SetActive(!general);
        if (!general) label->SetText(fmt::format("Section: {}", SectionName(furniture.Section())));
    }
    // Must be set before UpdateAmount below, which passes price_ on for the total.
    price_ = furniture.Price();
    if (engine::Label* label = priceText.Get()) label->SetText(PriceText(price_));
    // Steps by 1 from the initial 0 and fills both labels, without the click sound since nobody
    // pressed a button.
    UpdateAmount(1, false);
    if (engine::Button* b = decreaseButton.Get())
        b->onClick.AddListener(*this, [this] { UpdateAmount(-1, true); });
    if (engine::Button* b = increaseButton.Get())
        b->onClick.AddListener(*this, [this] { UpdateAmount(1, true); });
    if (engine::Button* b = addToCartButton.Get())
        b->onClick.AddListener(*this, [this] {
            // amount_ is read when the click happens, so the latest choice goes to the cart.
            if (PC* pc = PC::TryInstance(); pc && furniture_) pc->AddToCart(*furniture_, amount_);
        });
}

void FurnitureListing::UpdateAmount(std::int32_t value, bool playSFX) {
    // Step gets the change, not the new amount, and its result is the value to keep.
    amount_ = AmountStepper::Step(amount_, value, price_, amountText.Get(), totalText.Get());
    if (playSFX)
        if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Click);
}

void FurnitureListing::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("iconImage", iconImage);
    v("nameText", nameText);
    v("sectionText", sectionText);
    v("priceText", priceText);
    v("amountText", amountText);
    v("totalText", totalText);
    v("decreaseButton", decreaseButton);
    v("increaseButton", increaseButton);
    v("addToCartButton", addToCartButton);
}

} // namespace Veltrane::Marlowick
