#include "game/Furnitures/ShelvingUnit.h"

#include "engine/core/Debug.h"
#include "game/Data/DataManager.h"

namespace Veltrane::Marlowick {

void ShelvingUnit::Awake() {
    shelves_.clear();
    for (Shelf* shelf : gameObject().GetComponentsInChildren<Shelf>(true)) {
        shelf->SetShelvingUnit(this);
        shelves_.emplace_back(shelf);
    }
}

void ShelvingUnit::RestoreProductsOnShelves(const engine::ManagedList<ShelfData>& savedShelves) {
    const DataManager* data = DataManager::TryInstance();
    // A save made with a unit that had more shelves than this template fills what exists.
    const std::size_t count = std::min(savedShelves.Count(), shelves_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ShelfData& record = savedShelves[i];
        if (record.IsEmpty()) continue;
        Product* product = data ? data->GetProductById(record.ProductID) : nullptr;
        if (!product) {
            engine::Debug::LogWarningFormat("saved shelf holds unknown product {}; left empty",
                                            record.ProductID);
            continue;
        }
        if (Shelf* shelf = shelves_[i].Get()) shelf->RestoreProducts(product, record.Quantity);
    }
}

} // namespace Veltrane::Marlowick
