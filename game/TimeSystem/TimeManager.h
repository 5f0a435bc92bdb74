// game/TimeSystem/TimeManager.h
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Veltrane::Marlowick {

// The store's clock: the minute of the day (0 to 1439).
class TimeManager final : public engine::Behaviour {
public:
    static TimeManager* Instance() { return instance_.Get(); }

    std::int32_t TotalMinutes() const { return totalMinutes_; }

protected:
    void Awake() override { instance_ = this; }

private:
    static inline engine::Handle<TimeManager> instance_;
    std::int32_t totalMinutes_ = 0;
};

} // namespace Veltrane::Marlowick
