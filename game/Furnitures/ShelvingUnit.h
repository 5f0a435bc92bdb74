// game/Furnitures/ShelvingUnit.h
#pragma once

#include <vector>

#include "engine/serial/ManagedList.h"
#include "game/Data/GameData.h"
#include "game/Furnitures/Furniture.h"
#include "game/ProductContainer/Shelf.h"

namespace Veltrane::Marlowick {

// Furniture that holds shelves, in a fixed order the save relies on.
class ShelvingUnit : public Furniture {
public:
    const std::vector<engine::Handle<Shelf>>& Shelves() const { return shelves_; }

    // Puts each non-empty saved shelf's products back on the shelf of the same index.
    void RestoreProductsOnShelves(const engine::ManagedList<ShelfData>& savedShelves);

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<Shelf>> shelves_;
};

} // namespace Veltrane::Marlowick
