// game/UI/PC/PCMonitor.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/text/Decimal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Store/PC.h"

namespace Veltrane::Marlowick {

// Forward declarations are enough here, because the class names these types only as references and
// handle arguments. Code that uses their members must include their own headers.
class CartItem;
class ExpansionListing;
class Furniture;
class FurnitureListing;
class License;
class LicenseListing;
class Product;
class ProductListing;

// One of the extra screens and the button that shows it.
struct SkinScreenData {
    engine::Handle<engine::GameObject> Button;
    engine::Handle<engine::GameObject> Screen;

    // SkinScreenData has no base class, so this Reflect is not an override and has no base fields
    // to pass on first.
    void Reflect(engine::FieldVisitor& v) {
        v("Button", Button);
        v("Screen", Screen);
    }
};

// The computer's order screen: tabs of product, licence, furniture, expansion and staff
// listings, built once when the store starts, beside the cart panel with its rows and total.
class PCMonitor final : public engine::Behaviour {
public:
    void Display();
    void ToggleActiveScreen(std::int32_t activeScreenIndex);
    void HandleCartChanged(const Cart& cart);
    void CreateProductListing(Product& product);
    void UpdateProductListing(License& license);
    void SetButton_Transprancy(const engine::Image& image);

    // "Cart" and, with items in it, their count in amber.
    static std::string CartLabelText(std::int32_t count);
    // Like CartLabelText, this is static and depends on its argument alone, so the text can be
    // built without a monitor.
    static std::string TotalText(const engine::Decimal& total);

    // Returns -1 until activeScreen_ is first set. That value cannot index a vector, so check it
    // before using it as an index.
    std::int32_t ActiveScreen() const { return activeScreen_; }

    void Reflect(engine::FieldVisitor& v) override;

    // Scene values.
    std::vector<engine::Handle<engine::GameObject>> screens;
    engine::Handle<engine::GameObject> CartScreen;
    std::vector<engine::Handle<engine::Button>> tabs;
    engine::Handle<engine::Label> cartLabel;
    engine::Handle<engine::Transform> productListingParent;
    engine::Handle<ProductListing> productListingPrefab;
    engine::Handle<engine::Transform> furnitureListingParent;
    engine::Handle<FurnitureListing> furnitureListingPrefab;
    engine::Handle<engine::Transform> licenseListingParent;
    engine::Handle<LicenseListing> licenseListingPrefab;
    engine::Handle<engine::Transform> expansionListingParent;
    engine::Handle<ExpansionListing> expansionListingPrefab;
    engine::Handle<engine::Label> cashierPriceText, cashierLVLText;
    engine::Handle<engine::Button> hireCashierButton;
    engine::Handle<engine::Label> cleanerPriceText, cleanerLVLText;
    engine::Handle<engine::Button> hireCleanerButton;
    engine::Handle<engine::Transform> cartItemsParent;
    engine::Handle<CartItem> cartItemPrefab;
    engine::Handle<engine::Label> totalPriceText;
    engine::Handle<engine::Button> clearCartButton, checkoutButton;
    // Each entry keeps a button together with its own screen, so the two cannot drift apart as
    // they could in two parallel vectors.
    std::vector<SkinScreenData> SkinsButton;

protected:
    engine::Routine Start() override;

private:
    void BuildListings();
    // Being const, this cannot change the monitor's own fields, though it can still act on objects
    // reached through the handles.
    void OfferOwnedFurniture() const;
    void CreateFurnitureListing(Furniture& furniture, bool shown);
    void BuildStaffOffers();
    void BindButtons();

    // Both subscriptions are members rather than locals, so that they outlast the function that
    // makes them.
    engine::ScopedSubscription onLicensePurchased_;
    engine::ScopedSubscription onCartChanged_;
    // Starts below zero so that index 0, the first screen, is not mistaken for one already chosen.
    std::int32_t activeScreen_ = -1;
};

} // namespace Veltrane::Marlowick
