// game/LightEmitter.h
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace Veltrane::Marlowick {

// A group of lamps that are lit at night and dark by day, following the store's clock.
class LightEmitter final : public engine::Behaviour {
public:
    // Every lamp object active exactly when isNightTime is true.
    void HandleNightTimeChanged(bool isNightTime);

    void Reflect(engine::FieldVisitor& v) override;

    std::vector<engine::Handle<engine::GameObject>> lightObjects;

protected:
    engine::Routine Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Listens to the clock and catches up with its current state at once.
    void Follow();

    engine::ScopedSubscription subscription_;
    bool started_ = false;
};

} // namespace Veltrane::Marlowick
