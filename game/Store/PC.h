// game/Store/PC.h
#pragma once

#include "engine/core/Handle.h"
#include "game/SceneSingleton.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

// The in-store computer, kept to its skip flag until ordering and delivery are built.
class PC : public InteractionProperties, public SceneSingleton<PC> {
public:
    // Ends the running delivery wait at the delivery routine's next tick.
    bool SkipLoop = false;

protected:
    void Awake() override { instance_ = this; }
};

} // namespace Veltrane::Marlowick
