/*
 * Fills a delivery row from a purchasable, skipping an icon or label that is not assigned, and
 * formats its wait as text.
 */
#include "game/Scripts/DeliveryObj.h"

#include <fmt/format.h>

namespace Veltrane::Marlowick {

std::string DeliveryObj::WaitText(std::int32_t seconds) {
    // 65 seconds split into 1 and 5, each padded to two digits: "01:05".
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void DeliveryObj::Initialize_Properties(IPurchasable& Product) {
    obj_ = &Product;
    if (engine::Image* icon = CartIcon.Get()) icon->SetSprite(Product.Icon());
    if (engine::Label* name = ObjNameText.Get()) name->SetText(Product.Name());
    if (engine::Label* timer = DeliveryTimer.Get()) timer->SetText(WaitText(Product.OrderTime()));
}

void DeliveryObj::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("CartIcon", CartIcon);
    v("ObjNameText", ObjNameText);
    v("DeliveryTimer", DeliveryTimer);
    v.Method("SkipFun", [this] { SkipFun(); });
}

} // namespace Veltrane::Marlowick
