// game/Furnitures/ShelvingUnit.h
#pragma once

#include <vector>

#include "engine/serial/ManagedList.h"
#include "game/Data/GameData.h"
#include "game/Furnitures/Furniture.h"
#include "game/ProductContainer/Shelf.h"

namespace Veltrane::Marlowick {

// Furniture that holds shelves, in a fixed order the save relies on. While it stands inside
// the store and nobody carries it, customers may pick it (the store's free units).
class ShelvingUnit : public Furniture {
public:
    // Every shelf below the unit, inactive ones included, in hierarchy order.
    const std::vector<engine::Handle<Shelf>>& Shelves() const { return shelves_; }
    // Where a customer stands to shop: a metre ahead of the unit.
    engine::Vector3 Front() const;
    // A random shelf that holds goods, or null when all are empty.
    Shelf* GetShelf() const;

    // A plain unit has no doors: it is always open and opening or closing it does nothing.
    // Fridges and freezers are open only once their doors have finished opening. `forced` is
    // part of the call only.
    virtual bool IsOpen() const { return isOpen_; }
    virtual void Open(bool /*forced*/, bool /*playSFX*/) {}
    virtual void Close(bool /*forced*/, bool /*playSFX*/) {}

    // Puts each non-empty saved shelf's products back on the shelf of the same index.
    void RestoreProductsOnShelves(const engine::ManagedList<ShelfData>& savedShelves);

    void SetMovingState(bool isMoving) override;
    void Place() override;

protected:
    void Awake() override;
    engine::Routine Start() override;

    // The HUD's door buttons, which a unit with doors hides when it leaves the focus.
    static void HideDoorButtons();

    bool isOpen_ = true;

private:
    std::vector<engine::Handle<Shelf>> shelves_;
};

// Shelves of a unit or a decoration; shared so both collect and restore them the same way.
std::vector<engine::Handle<Shelf>> CollectShelves(const engine::Component& owner);
Shelf* RandomStockedShelf(const std::vector<engine::Handle<Shelf>>& shelves);
void RestoreShelves(const std::vector<engine::Handle<Shelf>>& shelves,
                    const engine::ManagedList<ShelfData>& savedShelves);
void ToggleShelves(const std::vector<engine::Handle<Shelf>>& shelves, bool enabled);

} // namespace Veltrane::Marlowick
