/*
 * Fills one row with an item's name, amount and line total, and wires its remove button. The texts
 * are set once in Initialize and do not follow later cart changes. A click passes the item to the
 * PC and then removes the row.
 */
#include "game/UI/PC/CartItem.h"

#include <string>

#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "game/Store/PC.h"

namespace Veltrane::Marlowick {

void CartItem::Initialize(IPurchasable& purchasable, std::int32_t amount) {
    item_ = &purchasable;
    engine::Decimal unit;
    // An item without a unit price still gets its row, with a total of zero.
    if (!PC::UnitPrice(purchasable, unit)) unit = engine::Decimal();
    if (engine::Label* label = nameText.Get()) label->SetText(purchasable.Name());
    if (engine::Label* label = amountText.Get()) label->SetText(std::to_string(amount));
    if (engine::Label* label = totalText.Get())
        label->SetText("$" + engine::FormatN(unit * engine::Decimal(amount), 2));
    if (engine::Button* b = removeButton.Get())
        b->onClick.AddListener(*this, [this] {
            // The cart's rebuild may destroy this row first; the handle tells.
            const engine::Handle<CartItem> self(this);
            if (PC* pc = PC::TryInstance(); pc && item_) pc->RemoveFromCart(*item_);
            if (self) engine::Destroy(&self->gameObject());
        });
}

void CartItem::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("nameText", nameText);
    v("amountText", amountText);
    v("totalText", totalText);
    v("removeButton", removeButton);
}

} // namespace Veltrane::Marlowick
