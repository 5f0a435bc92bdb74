// game/UI/PC/DeliveryList.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// Sits on the list panel the computer's delivery rows live under. The computer builds the
// rows only while the panel is shown; showing it brings them up to date before it is drawn.
class DeliveryList final : public engine::Behaviour {
protected:
    void OnEnable() override;
};

} // namespace Veltrane::Marlowick
