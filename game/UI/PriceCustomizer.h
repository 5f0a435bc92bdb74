// game/UI/PriceCustomizer.h
#pragma once

#include "engine/core/ActionEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/Products/Product.h"

namespace Veltrane::Marlowick {

// The price editor's panel. Editing itself comes with the price editor; here it opens for a
// product and closes again, which is what the player's Busy state waits for.
class PriceCustomizer final : public engine::Behaviour {
public:
    void Open(Veltrane::Marlowick::Product& product);
    void Close();

    Veltrane::Marlowick::Product* Product() const { return product_.Get(); }

    // Raised on every close; scene listeners stay, run-time ones may be replaced.
    engine::ActionEvent<> OnClose;

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Handle<Veltrane::Marlowick::Product> product_;
};

} // namespace Veltrane::Marlowick
