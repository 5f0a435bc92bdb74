// game/UI/PC/PCMonitor.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// The computer's screen: an empty panel the display points to until the screens are built.
class PCMonitor final : public engine::Behaviour {};

} // namespace Veltrane::Marlowick
