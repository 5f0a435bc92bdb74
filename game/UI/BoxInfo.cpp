/*
 * Turns a box's state into the panel's icon and a rich-text block of three lines. Awake keeps the
 * sprite that the icon starts with, and UpdateInfo puts it back when the box holds no product.
 * Nothing here watches the box, so UpdateInfo has to be called again after its contents change.
 */
#include "game/UI/BoxInfo.h"

#include <cmath>

#include <fmt/format.h>

#include "game/ProductContainer/Box.h"

namespace Veltrane::Marlowick {

namespace {

// Whole centimetres: the size is on the 0.1 m grid, and printing the float product
// (0.3 m * 100 = 30.000002) would show digits that mean nothing.
long Centimetres(float metres) {
    return std::lround(double(metres) * 100.0);
}

} // namespace

void BoxInfo::Awake() {
    if (const engine::Image* icon = iconImage.Get()) emptyIcon = icon->sprite();
}

std::string BoxInfo::InfoText(const Box& box) {
    std::string product, quantity;
    if (const Product* p = box.Product()) {
        product = ": <color=green>" + p->Name() + "</color>";
        quantity = fmt::format(": <color=green>{}/{}</color>", box.Quantity(), box.Capacity());
    } else {
        // Without a product the quantity is written as a fixed 0, while the capacity still comes
        // from the box.
        product = ": <color=red>Empty</color>";
        quantity = fmt::format(": <color=red>0/{}</color>", box.Capacity());
    }
    // Width, depth, then height.
    const engine::Vector3 size = box.Size();
    // A size of x 0.3, y 0.2, z 0.4 reads 30x40x20.
    const std::string dimensions =
        fmt::format(": <color=green>{}x{}x{}</color>", Centimetres(size.x), Centimetres(size.z),
                    Centimetres(size.y));
    return product + "\n" + quantity + "\n" + dimensions;
}

void BoxInfo::UpdateInfo(const Box& box) {
    if (engine::Image* icon = iconImage.Get())
        icon->SetSprite(box.Product() ? box.Product()->Icon() : emptyIcon);
    if (engine::Label* label = infoText.Get()) label->SetText(InfoText(box));
}

void BoxInfo::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("iconImage", iconImage);
    v("infoText", infoText);
}

} // namespace Veltrane::Marlowick
