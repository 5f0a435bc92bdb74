// The store's purchases that are not goods: licences, expansions and staff.
#include "game/Store/StoreManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/AudioManager.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/GameConfig.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "game/Store/Expansion.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

// Stays quiet when the interface or its message box does not exist, so the purchase methods can
// report without checking for them.
void Toast(const std::string& text, bool red) {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
        ui->Message()->Log(text, red ? std::optional(Message::Red) : std::nullopt, 2.0f);
}

void PlaySound(AudioID id) {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(id);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Neither the box in the player's hands nor one still flying from a throw is litter yet.
bool IsLyingEmpty(const Box& box) {
    return box.Quantity() == 0 && !box.Player() && !box.IsCheckingCollision();
}

} // namespace

// Refusals are settled before anything is changed. A licence already held returns true without a
// charge, so the result alone does not tell it from a new sale; the event is raised here only for
// a real one.
bool StoreManager::PurchaseLicense(License& license) {
    DataManager* data = DataManager::TryInstance();
    if (!data) return false;
    // A licence already held is not sold twice.
    if (license.IsOwnedByDefault() || license.CheckPurchased()) return true;
    const engine::Decimal price(license.Price());
    // Exact money is enough: 50 held against a price of 50 passes and leaves 0.
    if (data->PlayerMoney() < price) {
        Toast("You don't have enough money!", true);
        return false;
    }
    GameData& game = data->Data();
    if (!game.LicensedProducts) game.LicensedProducts.emplace();
    for (const auto& product : license.Products())
        if (const Product* p = product.Get()) game.LicensedProducts->Add(p->ProductID());
    data->SetPlayerMoney(data->PlayerMoney() - price);
    for (const auto& templ : license.furniture())
        if (engine::GameObject* object = templ.Get())
            if (Furniture* furniture = object->GetComponent<Furniture>())
                furniture->licence_purchased = true;
    // Raised after the products are recorded and the money is taken, so listeners see the finished
    // purchase.
    OnLicensePurchased.Invoke(&license);
    PlaySound(AudioID::Kaching);
    return true;
}

std::int32_t StoreManager::ExpansionIndex(const Expansion& expansion) const {
    const auto at = std::find(expansions.begin(), expansions.end(), &expansion);
    return at == expansions.end() ? -1 : std::int32_t(at - expansions.begin());
}

// Expansions are bought in list order, so the level alone tells which are owned: at level 2,
// entries 0 and 1 are, and entry 2 is the current one for sale. The index test is needed because
// -1, for an expansion not in the list, is also below the level.
bool StoreManager::IsExpansionPurchased(const Expansion& expansion) const {
    const DataManager* data = DataManager::TryInstance();
    const std::int32_t index = ExpansionIndex(expansion);
    return data && index >= 0 && index < data->Data().ExpansionLevel;
}

bool StoreManager::IsCurrentExpansion(const Expansion& expansion) const {
    const DataManager* data = DataManager::TryInstance();
    const std::int32_t index = ExpansionIndex(expansion);
    return data && index >= 0 && index == data->Data().ExpansionLevel;
}

bool StoreManager::PurchaseExpansion() {
    DataManager* data = DataManager::TryInstance();
    if (!data) return false;
    const std::int32_t level = data->Data().ExpansionLevel;
    // A level beyond the list and an empty entry both give null and end in the same refusal.
    Expansion* expansion = level >= 0 && std::size_t(level) < expansions.size()
                               ? expansions[std::size_t(level)].Get()
                               : nullptr;
    if (!expansion) {
        engine::Debug::LogWarning("every expansion of the store is bought already");
        return false;
    }
    const engine::Decimal price(expansion->UnlockPrice());
    if (data->PlayerMoney() < price) {
        Toast("You don't have enough money!", true);
        return false;
    }
    // The expansion is unlocked before the mesh is rebuilt, so that the rebuild sees the changed
    // store, and the level is raised before the event, which passes on the new count: a purchase
    // at level 1 unlocks entry 1 and reports 2.
    expansion->SetPurchasedState(true);
    data->Data().ExpansionLevel += 1;
    data->SetPlayerMoney(data->PlayerMoney() - price);
    RebuildNavMesh();
    OnExpansionPurchased.Invoke(data->Data().ExpansionLevel);
    PlaySound(AudioID::Kaching);
    PlaySound(AudioID::Construction);
    return true;
}

void StoreManager::HireCashier() {
    CheckoutCounter* counter = checkoutCounter.Get();
    if (counter && counter->HasCashier()) {
        Toast("A cashier is already hired.", false);
        return;
    }
    DataManager* data = DataManager::TryInstance();
    if (!data) return;
    const GameConfig& config = GameConfig::Instance();
    const engine::Decimal cost(config.CashierCost());
    // Both flags are true for a shortfall, so the log reads PriceTrue when money is lacking. A
    // level equal to the required one passes.
    const bool poor = data->PlayerMoney() < cost;
    const bool junior = data->Data().CurrentLevel < config.CashierLVL();
    engine::Debug::LogFormat("Price{}", TrueFalse(poor));
    engine::Debug::LogFormat("Lvl{}", TrueFalse(junior));
    // A missing counter is refused with the same toast before any money is taken, as there is
    // nothing to assign the cashier to.
    if (poor || junior || !counter) {
        Toast("You don't have enough money! OR Dont Have Enough Level", true);
        return;
    }
    data->SetPlayerMoney(data->PlayerMoney() - cost);
    // The hire lasts until EndDay clears this flag, so it has to be paid for again the next day.
    counter->SetHasCashier(true);
    Toast("Cashier hired successfully!", false);
    PlaySound(AudioID::Kaching);
}

void StoreManager::HireCleaner() {
    // The boxes are gathered before the price is looked at, so a clean store costs nothing. The
    // same list is destroyed after payment, so just the boxes found empty here are removed.
    std::vector<engine::Handle<Box>> litter;
    for (Box* box : engine::FindObjectsOfType<Box>())
        if (IsLyingEmpty(*box)) litter.emplace_back(box);
    if (litter.empty()) {
        Toast("Your store is already clean.", false);
        return;
    }
    DataManager* data = DataManager::TryInstance();
    if (!data) return;
    const GameConfig& config = GameConfig::Instance();
    const engine::Decimal cost(config.CleanerCost());
    if (data->PlayerMoney() < cost || data->Data().CurrentLevel < config.CleanerLVL()) {
        Toast("You don't have enough money!", true);
        return;
    }
    data->SetPlayerMoney(data->PlayerMoney() - cost);
    for (const auto& box : litter) engine::Destroy(box);
    Toast("Cleaner hired successfully!", false);
    PlaySound(AudioID::Kaching);
}

} // namespace Veltrane::Marlowick
