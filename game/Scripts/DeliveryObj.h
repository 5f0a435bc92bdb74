// game/Scripts/DeliveryObj.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Interfaces/IPurchasable.h"

namespace Veltrane::Marlowick {

// One row of the delivery list: the queued order's icon, name and wait. The computer counts
// the first row's wait down.
class DeliveryObj final : public engine::Behaviour {
public:
    void Initialize_Properties(IPurchasable& Product);
    // Skipping is the display's business; the row's own skip does nothing.
    void SkipFun() {}

    // "01:30" for 90 s; an hour or more keeps counting minutes ("75:00").
    static std::string WaitText(std::int32_t seconds);

    IPurchasable* Obj() const { return obj_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Image> CartIcon;
    engine::Handle<engine::Label> ObjNameText;
    engine::Handle<engine::Label> DeliveryTimer;

private:
    engine::Handle<IPurchasable> obj_;
};

} // namespace Veltrane::Marlowick
