// game/UI/PriceCustomizer.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// The price editor: an empty panel the display points to until the editor is built.
class PriceCustomizer final : public engine::Behaviour {};

} // namespace Veltrane::Marlowick
