// game/Furnitures/Decoration.h
#pragma once

#include <vector>

#include "engine/serial/ManagedList.h"
#include "game/Data/GameData.h"
#include "game/Furnitures/Furniture.h"
#include "game/ProductContainer/Shelf.h"

namespace Veltrane::Marlowick {

// A piece that only dresses the store. It may carry shelves for show, but customers never
// visit it, it is never a free unit, its shelves belong to no unit and it saves none of them.
class Decoration final : public Furniture {
public:
    const std::vector<engine::Handle<Shelf>>& Shelves() const { return shelves_; }
    engine::Vector3 Front() const;
    Shelf* GetShelf() const;

    bool IsOpen() const { return true; }
    void Open(bool /*forced*/, bool /*playSFX*/) {}
    void Close(bool /*forced*/, bool /*playSFX*/) {}

    void RestoreProductsOnShelves(const engine::ManagedList<ShelfData>& savedShelves);

    void SetMovingState(bool isMoving) override;

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<Shelf>> shelves_;
};

} // namespace Veltrane::Marlowick
