// game/ProductContainer/Shelf.h
#pragma once

#include "game/ProductContainer/ProductContainer.h"

namespace Veltrane::Marlowick {

class ShelvingUnit;

// One shelf of a shelving unit, fridge or freezer.
class Shelf final : public ProductContainer {
public:
    Veltrane::Marlowick::ShelvingUnit* ShelvingUnit() const { return unit_.Get(); }
    void SetShelvingUnit(Veltrane::Marlowick::ShelvingUnit* unit);

private:
    engine::Handle<Veltrane::Marlowick::ShelvingUnit> unit_;
};

} // namespace Veltrane::Marlowick
