/*
 * Gathers a unit's shelves, restocks them from a save and tells the store when the unit may be
 * shopped from. Awake links each shelf to its unit, and Start and a successful Place have the
 * store validate the unit; being picked up unregisters it. The free functions work on a plain list
 * of handles, so decorations use them as well.
 */
#include "game/Furnitures/ShelvingUnit.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/Data/DataManager.h"
#include "game/Store/StoreManager.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

std::vector<engine::Handle<Shelf>> CollectShelves(const engine::Component& owner) {
    std::vector<engine::Handle<Shelf>> shelves;
    for (Shelf* shelf : owner.GetComponentsInChildren<Shelf>(true)) shelves.emplace_back(shelf);
    return shelves;
}

Shelf* RandomStockedShelf(const std::vector<engine::Handle<Shelf>>& shelves) {
    std::vector<Shelf*> stocked;
    for (const auto& shelf : shelves)
        if (shelf && shelf->Product()) stocked.push_back(shelf.Get());
    if (stocked.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: three stocked shelves give index 0,
    // 1 or 2.
    return stocked[std::size_t(engine::Random::Range(0, int(stocked.size())))];
}

void RestoreShelves(const std::vector<engine::Handle<Shelf>>& shelves,
                    const engine::ManagedList<ShelfData>& savedShelves) {
    const DataManager* data = DataManager::TryInstance();
    // A save made with a unit that had more shelves than this template fills what exists.
    const std::size_t count = std::min(savedShelves.Count(), shelves.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ShelfData& record = savedShelves[i];
        // Skipped records still use up their index, so goods saved on shelf 2 return to shelf 2
        // even when shelf 1 was empty.
        if (record.IsEmpty()) continue;
        Product* product = data ? data->GetProductById(record.ProductID) : nullptr;
        // Also reached when there is no DataManager; the shelf stays empty and the loop goes on.
        if (!product) {
            engine::Debug::LogWarningFormat("saved shelf holds unknown product {}; left empty",
                                            record.ProductID);
            continue;
        }
        if (Shelf* shelf = shelves[i].Get()) shelf->RestoreProducts(product, record.Quantity);
    }
}

void ToggleShelves(const std::vector<engine::Handle<Shelf>>& shelves, bool enabled) {
    for (const auto& shelf : shelves)
        if (shelf) shelf->ToggleInteraction(enabled);
}

void ShelvingUnit::Awake() {
    Furniture::Awake();
    shelves_ = CollectShelves(*this);
    for (const auto& shelf : shelves_) shelf->SetShelvingUnit(this);
}

engine::Routine ShelvingUnit::Start() {
    Furniture::Start();
    if (StoreManager* store = StoreManager::TryInstance()) store->ValidateShelvingUnit(*this);
    return {};
}

engine::Vector3 ShelvingUnit::Front() const {
    return transform().TransformPoint(engine::Vector3::forward);
}

Shelf* ShelvingUnit::GetShelf() const {
    return RandomStockedShelf(shelves_);
}

void ShelvingUnit::RestoreProductsOnShelves(const engine::ManagedList<ShelfData>& savedShelves) {
    RestoreShelves(shelves_, savedShelves);
}

void ShelvingUnit::SetMovingState(bool isMoving) {
    Furniture::SetMovingState(isMoving);
    ToggleShelves(shelves_, !isMoving);
    // Putting down only switches the shelves back on here; the store's validation follows in
    // Place, once the base has finished.
    if (!isMoving) return;
    if (StoreManager* store = StoreManager::TryInstance()) store->UnregisterShelvingUnit(*this);
}

void ShelvingUnit::Place() {
    // Read first, because the base Place clears the flag on success. Still moving afterwards means
    // it was refused, and a unit that wasn't carried needs no new validation.
    const bool carried = IsMoving();
    Furniture::Place();
    if (!carried || IsMoving()) return;
    if (StoreManager* store = StoreManager::TryInstance()) store->ValidateShelvingUnit(*this);
}

void ShelvingUnit::HideDoorButtons() {
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->ToggleCloseButton(false);
        ui->ToggleOpenButton(false);
    }
}

} // namespace Veltrane::Marlowick
