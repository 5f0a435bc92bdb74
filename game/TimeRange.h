// game/TimeRange.h
#pragma once

#include <cstdint>

#include "engine/core/Reflect.h"

namespace Veltrane::Marlowick {

// A span of the day in hours and minutes. A minute t is inside when start <= t < end;
// an end before the start wraps past midnight; equal ends hold no minute.
struct TimeRange {
    std::int32_t StartHour = 0;
    std::int32_t StartMinute = 0;
    std::int32_t EndHour = 0;
    std::int32_t EndMinute = 0;

    static constexpr std::int32_t ToMinutes(std::int32_t hour, std::int32_t minute) {
        return hour * 60 + minute;
    }
    std::int32_t StartMinutes() const { return ToMinutes(StartHour, StartMinute); }
    std::int32_t EndMinutes() const { return ToMinutes(EndHour, EndMinute); }

    bool IsWithinRange(std::int32_t currentTimeMinutes) const {
        const std::int32_t s = StartMinutes();
        const std::int32_t e = EndMinutes();
        if (e < s) return currentTimeMinutes >= s || currentTimeMinutes < e;
        return s <= currentTimeMinutes && currentTimeMinutes < e;
    }

    void Reflect(engine::FieldVisitor& v) {
        v("StartHour", StartHour);
        v("StartMinute", StartMinute);
        v("EndHour", EndHour);
        v("EndMinute", EndMinute);
    }
};

} // namespace Veltrane::Marlowick
