// game/UI/PC/CartItem.h
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Interfaces/IPurchasable.h"

namespace Veltrane::Marlowick {

// One cart entry on the order screen, with its remove button.
class CartItem final : public engine::Behaviour {
public:
    void Initialize(IPurchasable& purchasable, std::int32_t amount);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Label> nameText, amountText, totalText;
    engine::Handle<engine::Button> removeButton;

private:
    engine::Handle<IPurchasable> item_;
};

} // namespace Veltrane::Marlowick
