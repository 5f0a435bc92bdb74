// game/UI/BoxInfo.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

class Box;

// The box contents panel, an empty hook until the box work fills in UpdateInfo.
class BoxInfo final : public engine::Behaviour {
public:
    void UpdateInfo(const Box& /*box*/) {}
};

} // namespace Veltrane::Marlowick
