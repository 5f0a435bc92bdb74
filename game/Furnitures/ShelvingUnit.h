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

    // A plain unit has no doors: it is always open and opening or closing it does nothing.
    // Fridges and freezers slide or swing their doors. `forced` is part of the call only.
    virtual bool IsOpen() const { return true; }
    virtual void Open(bool /*forced*/, bool /*playSFX*/) {}
    virtual void Close(bool /*forced*/, bool /*playSFX*/) {}

    // Puts each non-empty saved shelf's products back on the shelf of the same index.
    void RestoreProductsOnShelves(const engine::ManagedList<ShelfData>& savedShelves);

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<Shelf>> shelves_;
};

} // namespace Veltrane::Marlowick
