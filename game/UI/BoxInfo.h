// game/UI/BoxInfo.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

class Box;

// The box contents panel shown while a box is focused: the product's icon, and three lines
// (product, quantity of capacity, size) behind captions that belong to the panel's layout.
class BoxInfo final : public engine::Behaviour {
public:
    void UpdateInfo(const Box& box);

    // The three lines, joined by line breaks.
    static std::string InfoText(const Box& box);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Label> infoText;

protected:
    void Awake() override;

private:
    engine::Sprite emptyIcon;
};

} // namespace Veltrane::Marlowick
