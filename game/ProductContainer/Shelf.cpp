#include "game/ProductContainer/Shelf.h"

#include "game/Furnitures/ShelvingUnit.h"

namespace Veltrane::Marlowick {

void Shelf::SetShelvingUnit(Veltrane::Marlowick::ShelvingUnit* unit) {
    unit_ = unit;
}

} // namespace Veltrane::Marlowick
