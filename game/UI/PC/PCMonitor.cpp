/*
 * Builds the computer's order, licence, expansion and staff screens and keeps them in step with
 * the cart and the licences. Start waits for loaded data, creates the rows from their prefabs,
 * binds the buttons and then hides the monitor until Display. Button clicks go out to PC or
 * StoreManager, while their events come back to HandleCartChanged and UpdateProductListing, which
 * rebuild the cart rows or add newly licensed goods. Tabs and skin buttons only switch which
 * objects are visible.
 */
#include "game/UI/PC/PCMonitor.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "game/AudioManager.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/GameConfig.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "game/Store/Expansion.h"
#include "game/Store/StoreManager.h"
#include "game/UI/PC/CartItem.h"
#include "game/UI/PC/ExpansionListing.h"
#include "game/UI/PC/FurnitureListing.h"
#include "game/UI/PC/LicenseListing.h"
#include "game/UI/PC/ProductListing.h"

namespace Veltrane::Marlowick {

namespace {

bool DataReady() {
    const DataManager* data = DataManager::TryInstance();
    // Checks both because the manager may exist before its data has loaded.
    return data && data->IsLoaded();
}

// A product that no box holds would list a pack of nothing at a price of nothing or less.
bool CanBeBoxed(const Product& product) {
    if (product.GetBoxQuantity() > 0) return true;
    engine::Debug::LogErrorFormat("product {} ({}) has no box that holds it; it is not listed",
                                  product.ProductID(), product.Name());
    return false;
}

} // namespace

std::string PCMonitor::CartLabelText(std::int32_t count) {
    std::string text = "Cart";
    // An empty cart shows the plain word; a count of 3 adds a coloured (3).
    if (count > 0) text += fmt::format("<color=#FFB414> ({})", count);
    return text;
}

std::string PCMonitor::TotalText(const engine::Decimal& total) {
    return "Total: $" + engine::FormatN(total, 2);
}

// ---- building the screens ------------------------------------------------------------------

engine::Routine PCMonitor::Start() {
    // The listings read the catalogues, the licences and the level of the loaded game.
    if (!DataReady()) co_await engine::WaitUntil(DataReady);
    // Building starts only after the wait above, because BuildListings dereferences the
    // DataManager without a check.
    BuildListings();
    BuildStaffOffers();
    BindButtons();
    if (PC* pc = PC::TryInstance())
        onCartChanged_ = pc->OnCartChanged.SubscribeScoped(
            [this](const Cart& cart) { HandleCartChanged(cart); });
    // No cart event has arrived yet, so the zero total is written by hand.
    if (engine::Label* label = totalPriceText.Get()) label->SetText(TotalText(engine::Decimal()));
    // Switches every screen off first, including those past the last tab, before the first one is
    // chosen.
    for (const auto& screen : screens)
        if (engine::GameObject* object = screen.Get()) object->SetActive(false);
    ToggleActiveScreen(0);
    // Comes last: the monitor has to finish its setup before it hides itself.
    gameObject().SetActive(false);
}

void PCMonitor::BuildListings() {
    StoreManager* store = StoreManager::TryInstance();
    DataManager& data = *DataManager::TryInstance();
    // A licence bought later adds its goods through this subscription, without a rebuild of the
    // other lists.
    if (store)
        onLicensePurchased_ = store->OnLicensePurchased.SubscribeScoped([this](License* license) {
            if (license) UpdateProductListing(*license);
        });
    // Products whose licence is missing get no row here; UpdateProductListing adds them when it is
    // bought.
    for (Product* product : data.ProductDB())
        if (product && product->HasLicense()) CreateProductListing(*product);
    // The order of the next steps matters. This call marks the furniture on offer, the licence
    // rows then clear the flag for licences not owned, and the furniture loop reads the result.
    // Moving that loop up would show furniture of unbought licences.
    OfferOwnedFurniture();
    if (const LicenseListing* templ = licenseListingPrefab.Get())
        for (License* license : data.LicenseDB())
            if (license)
                engine::Instantiate(*templ, licenseListingParent.Get())->Initialize(*license);
    for (Furniture* furniture : data.FurnitureDB())
        if (furniture) CreateFurnitureListing(*furniture, furniture->licence_purchased);
    // The expansions come from the store, so without a store this list stays empty.
    if (const ExpansionListing* templ = expansionListingPrefab.Get(); templ && store)
        for (const auto& expansion : store->Expansions())
            if (Expansion* e = expansion.Get())
                engine::Instantiate(*templ, expansionListingParent.Get())->Initialize(*e);
}

// What belongs to an owned licence, or to none, is offered; the licence rows then withdraw
// what is not owned yet.
void PCMonitor::OfferOwnedFurniture() const {
    const DataManager& data = *DataManager::TryInstance();
    MarkPurchasedFurniture(data.LicenseDB(), data.FurnitureDB());
}

void PCMonitor::CreateProductListing(Product& product) {
    const ProductListing* templ = productListingPrefab.Get();
    // Products without a usable box are dropped here, so both the first build and later licence
    // purchases apply the same rule.
    if (!templ || !CanBeBoxed(product)) return;
    engine::Instantiate(*templ, productListingParent.Get())->Initialize(product);
}

void PCMonitor::CreateFurnitureListing(Furniture& furniture, bool shown) {
    const FurnitureListing* templ = furnitureListingPrefab.Get();
    if (!templ) return;
    FurnitureListing* row = engine::Instantiate(*templ, furnitureListingParent.Get());
    row->Initialize(furniture);
    // Initialized even when hidden, so the row is complete if it is switched on.
    row->gameObject().SetActive(shown);
}

void PCMonitor::BuildStaffOffers() {
    const GameConfig& config = GameConfig::Instance();
    // Price and required level are only displayed here; the hire buttons leave the decision to
    // StoreManager.
    if (engine::Label* label = cashierPriceText.Get())
        label->SetText(PriceText(engine::Decimal(config.CashierCost())));
    if (engine::Label* label = cashierLVLText.Get())
        label->SetText(fmt::format("{} LEVEL REQUIRED", config.CashierLVL()));
    if (engine::Label* label = cleanerPriceText.Get())
        label->SetText(PriceText(engine::Decimal(config.CleanerCost())));
    if (engine::Label* label = cleanerLVLText.Get())
        label->SetText(fmt::format("{} LEVEL REQUIRED", config.CleanerLVL()));
}

void PCMonitor::BindButtons() {
    if (engine::Button* b = hireCashierButton.Get())
        b->onClick.AddListener(*this, [] {
            // Looked up at each click, so a manager that is missing makes the click do nothing.
            if (StoreManager* store = StoreManager::TryInstance()) store->HireCashier();
        });
    if (engine::Button* b = hireCleanerButton.Get())
        b->onClick.AddListener(*this, [] {
            if (StoreManager* store = StoreManager::TryInstance()) store->HireCleaner();
        });
    if (engine::Button* b = clearCartButton.Get())
        b->onClick.AddListener(*this, [] {
            if (PC* pc = PC::TryInstance()) pc->ClearCart();
        });
    if (engine::Button* b = checkoutButton.Get())
        b->onClick.AddListener(*this, [] {
            if (PC* pc = PC::TryInstance()) pc->Checkout();
        });
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (engine::Button* b = tabs[i].Get())
            b->onClick.AddListener(*this, [this, i] {
                ToggleActiveScreen(std::int32_t(i));
                if (AudioManager* audio = AudioManager::TryInstance())
                    audio->PlaySFX(AudioID::Click);
            });
    // A skin button needs both a Button and an Image on its object, or it gets no listener.
    for (const SkinScreenData& pair : SkinsButton)
        if (engine::GameObject* object = pair.Button.Get())
            if (engine::Button* b = object->GetComponent<engine::Button>())
                if (engine::Image* image = object->GetComponent<engine::Image>())
                    b->onClick.AddListener(*this,
                                           [this, image = engine::Handle<engine::Image>(image)] {
                                               if (image) SetButton_Transprancy(*image);
                                           });
}

// ---- showing -------------------------------------------------------------------------------

void PCMonitor::Display() {
    gameObject().SetActive(true);
    // Tells the PC which object is on display, so it can reach this monitor's object.
    if (PC* pc = PC::TryInstance()) pc->UIObj = &gameObject();
}

void PCMonitor::ToggleActiveScreen(std::int32_t activeScreenIndex) {
    // Rejects a bad index before anything changes, so the current screen stays up. With four
    // screens, 0 to 3 are accepted.
    if (activeScreenIndex < 0 || std::size_t(activeScreenIndex) >= screens.size()) {
        engine::Debug::LogWarningFormat("the computer has no screen {}", activeScreenIndex);
        return;
    }
    activeScreen_ = activeScreenIndex;
    // The cart belongs to the first two screens, index 0 and 1, and is hidden for the others.
    if (engine::GameObject* cart = CartScreen.Get()) cart->SetActive(activeScreenIndex < 2);
    for (std::size_t k = 0; k < screens.size(); ++k) {
        const bool chosen = std::int32_t(k) == activeScreenIndex;
        if (engine::GameObject* screen = screens[k].Get()) screen->SetActive(chosen);
        // There may be fewer tabs than screens. The chosen screen's tab is disabled so it cannot
        // be pressed again, and the others are enabled.
        if (k < tabs.size())
            if (engine::Button* tab = tabs[k].Get()) tab->interactable = !chosen;
    }
}

void PCMonitor::HandleCartChanged(const Cart& cart) {
    // Throws away all old rows and builds the cart anew, so rows never need matching to entries.
    // Everything under cartItemsParent goes, so nothing else should be placed there.
    if (engine::Transform* parent = cartItemsParent.Get())
        for (engine::Transform* child : parent->Children()) engine::Destroy(&child->gameObject());
    engine::Decimal total;
    std::int32_t count = 0;
    const CartItem* templ = cartItemPrefab.Get();
    for (const CartEntry& entry : cart) {
        IPurchasable* item = entry.item.Get();
        // An entry whose item no longer exists is left out of the rows, the total and the count.
        if (!item) continue;
        if (templ)
            engine::Instantiate(*templ, cartItemsParent.Get())->Initialize(*item, entry.amount);
        engine::Decimal unit;
        // An item without a unit price adds nothing to the total but still counts. Two items at
        // 3.50 and one at 4.00 give a total of 11.00 and a count of 3.
        if (PC::UnitPrice(*item, unit)) total += unit * engine::Decimal(entry.amount);
        count += entry.amount;
    }
    if (engine::Label* label = totalPriceText.Get()) label->SetText(TotalText(total));
    if (engine::Label* label = cartLabel.Get()) label->SetText(CartLabelText(count));
}

// Runs when a licence has been bought and adds rows for its products and furniture; existing rows
// are not touched.
void PCMonitor::UpdateProductListing(License& license) {
    for (const auto& product : license.Products())
        if (Product* p = product.Get()) CreateProductListing(*p);
    const DataManager* data = DataManager::TryInstance();
    if (!data) return;
    for (const auto& object : license.furniture()) {
        const engine::GameObject* templ = object.Get();
        if (!templ) continue;
        Furniture* match = nullptr;
        // The licence refers to its furniture as objects, so the catalogue entry is found by
        // object name. If several share a name, the last one is used.
        for (Furniture* furniture : data->FurnitureDB())
            if (furniture && furniture->gameObject().GetName() == templ->GetName())
                match = furniture;
        if (!match) {
            engine::Debug::LogWarningFormat("licence {} names furniture {} the catalogue lacks",
                                            license.Name(), templ->GetName());
            // A missing match skips only this piece; the rest of the licence's furniture is still
            // handled.
            continue;
        }
        const Furniture* flag = templ->GetComponent<Furniture>();
        // The flag on the licence's own object decides whether the row is shown. The catalogue
        // entry's flag is used only when that object has no Furniture component.
        CreateFurnitureListing(*match, flag ? flag->licence_purchased : match->licence_purchased);
    }
}

void PCMonitor::SetButton_Transprancy(const engine::Image& image) {
    for (const SkinScreenData& pair : SkinsButton) {
        // Compares the objects that own the image and the button. The match becomes opaque and
        // shows its screen, while each other pair drops to half alpha and hides its screen, so one
        // pass settles the whole group.
        const bool selected = pair.Button.Get() == &image.gameObject();
        if (engine::GameObject* object = pair.Button.Get())
            if (engine::Image* own = object->GetComponent<engine::Image>())
                own->SetAlpha(selected ? 1.0f : 0.5f);
        if (engine::GameObject* screen = pair.Screen.Get()) screen->SetActive(selected);
    }
}

// The quoted names are the keys under which the visitor sees the fields, so renaming one changes
// what it is matched by.
void PCMonitor::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("screens", screens);
    v("CartScreen", CartScreen);
    v("tabs", tabs);
    v("cartLabel", cartLabel);
    v("productListingParent", productListingParent);
    v("productListingPrefab", productListingPrefab);
    v("furnitureListingParent", furnitureListingParent);
    v("furnitureListingPrefab", furnitureListingPrefab);
    v("licenseListingParent", licenseListingParent);
    v("licenseListingPrefab", licenseListingPrefab);
    v("expansionListingParent", expansionListingParent);
    v("expansionListingPrefab", expansionListingPrefab);
    v("cashierPriceText", cashierPriceText);
    v("cashierLVLText", cashierLVLText);
    v("hireCashierButton", hireCashierButton);
    v("cleanerPriceText", cleanerPriceText);
    v("cleanerLVLText", cleanerLVLText);
    v("hireCleanerButton", hireCleanerButton);
    v("cartItemsParent", cartItemsParent);
    v("cartItemPrefab", cartItemPrefab);
    v("totalPriceText", totalPriceText);
    v("clearCartButton", clearCartButton);
    v("checkoutButton", checkoutButton);
    v("SkinsButton", SkinsButton);
}

} // namespace Veltrane::Marlowick
