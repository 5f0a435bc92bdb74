/*
 * Gives a furniture piece display shelves: Awake gathers them once, and restocking, random picking
 * and switching them off while carried go through the free functions that ShelvingUnit.cpp defines
 * for its units too.
 */
#include "game/Furnitures/Decoration.h"

#include "game/Furnitures/ShelvingUnit.h"

namespace Veltrane::Marlowick {

void Decoration::Awake() {
    Furniture::Awake();
    shelves_ = CollectShelves(*this);
}

engine::Vector3 Decoration::Front() const {
    return transform().TransformPoint(engine::Vector3::forward);
}

Shelf* Decoration::GetShelf() const {
    return RandomStockedShelf(shelves_);
}

void Decoration::RestoreProductsOnShelves(const engine::ManagedList<ShelfData>& savedShelves) {
    RestoreShelves(shelves_, savedShelves);
}

void Decoration::SetMovingState(bool isMoving) {
    Furniture::SetMovingState(isMoving);
    ToggleShelves(shelves_, !isMoving);
}

} // namespace Veltrane::Marlowick
