/*
 * Fills a licence's row and opens its purchase button when the player's level is high enough.
 * Initialize shows the texts and icons, then closes the row if the licence is owned, or else
 * follows level-ups through UpdatePurchaseAvailability. That method also marks the licence's
 * furniture as not purchased, which decides whether the furniture is offered elsewhere. A
 * successful purchase leads to the same owned form as at the start.
 */
#include "game/UI/PC/LicenseListing.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/Products/License.h"
#include "game/Store/StoreManager.h"
#include "game/UI/PC/ProductListing.h"

namespace Veltrane::Marlowick {

std::string LicenseListing::RequirementText(std::int32_t level, std::int32_t required) {
    // A level equal to the requirement is enough: 4 of 5 gives a red UNAVAILABLE, 5 of 5 a green
    // AVAILABLE.
    return fmt::format("<color={}>{}\nRequires Level {}", level < required ? "red" : "green",
                       level < required ? "UNAVAILABLE" : "AVAILABLE", required);
}

void LicenseListing::Initialize(License& license) {
    license_ = &license;
    if (engine::Label* label = nameText.Get()) label->SetText(license.Name());
    if (engine::Label* label = priceText.Get())
        label->SetText(PriceText(engine::Decimal(license.Price())));
    ShowProductIcons(license);
    if (const Product* icon = license.temoFernitureIcon(); icon && FernitureImage)
        FernitureImage->SetSprite(icon->Icon());
    // Owned rows stop here, before the level check that would clear the purchased flag on their
    // furniture.
    if (license.IsOwnedByDefault() || license.CheckPurchased()) {
        DisablePurchasing();
        return;
    }
    if (DataManager* data = DataManager::TryInstance()) {
        // Subscribes before the first check, so that a level already high enough can end the
        // subscription at once.
        onLevelUp_ = data->OnLevelUp.SubscribeScoped(
            [this](std::int32_t level) { UpdatePurchaseAvailability(level); });
        UpdatePurchaseAvailability(data->Data().CurrentLevel);
    }
}

void LicenseListing::ShowProductIcons(const License& license) {
    const auto& products = license.Products();
    if (products.size() > ProductsImages.size())
        engine::Debug::LogWarningFormat("licence {} has {} products but its row shows {} icons",
                                        license.Name(), products.size(), ProductsImages.size());
    // Products and images pair up by index, and the shorter list sets the end: five products over
    // four images show four icons and log the warning.
    for (std::size_t i = 0; i < products.size() && i < ProductsImages.size(); ++i) {
        engine::Image* image = ProductsImages[i].Get();
        const Product* product = products[i].Get();
        // An empty slot is skipped without shifting the later pairs.
        if (!image || !product) continue;
        image->gameObject().SetActive(true);
        image->SetSprite(product->Icon());
    }
}

void LicenseListing::UpdatePurchaseAvailability(std::int32_t level) {
    const License* license = license_.Get();
    if (!license) return;
    // Furniture of a licence not bought yet is not offered.
    for (const auto& templ : license->furniture())
        if (engine::GameObject* object = templ.Get())
            if (Furniture* furniture = object->GetComponent<Furniture>())
                furniture->licence_purchased = false;
    if (engine::Label* label = requirementText.Get())
        label->SetText(RequirementText(level, license->Level()));
    engine::Button* button = purchaseButton.Get();
    // Below the required level the subscription stays, so the next level-up checks again.
    if (level < license->Level()) {
        if (button) button->interactable = false;
        return;
    }
    if (button) {
        button->interactable = true;
        // Keeps a single purchase listener even if this method runs more than once.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(*this, [this] {
            if (License* l = license_.Get()) HandlePurchase(*l);
        });
    }
    // The requirement has been met, so further level-ups need not reach this row.
    onLevelUp_.Reset();
}

void LicenseListing::HandlePurchase(License& license) {
    StoreManager* store = StoreManager::TryInstance();
    // A refused purchase leaves the row as it is, with the button still there for another try.
    if (store && store->PurchaseLicense(license)) DisablePurchasing();
}

void LicenseListing::DisablePurchasing() {
    if (engine::Button* button = purchaseButton.Get()) button->gameObject().SetActive(false);
    if (engine::Label* label = priceText.Get()) label->gameObject().SetActive(false);
    if (engine::Label* label = requirementText.Get()) label->SetText(OwnedText);
}

void LicenseListing::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("nameText", nameText);
    v("priceText", priceText);
    v("requirementText", requirementText);
    v("ProductsImages", ProductsImages);
    v("purchaseButton", purchaseButton);
    v("FernitureImage", FernitureImage);
}

} // namespace Veltrane::Marlowick
