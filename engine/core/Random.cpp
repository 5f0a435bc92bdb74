/*
 * Turns unit draws into the floats, whole numbers and points the game asks for. The static calls
 * draw from the current world's source, so a scripted queue installed there decides results until
 * it runs dry. A seeded fallback then takes over.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

float SeededRandom::NextUnit() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return float(engine_() >> 8) / float((1u << 24) - 1);
}

float ScriptedRandom::NextUnit() {
    if (queue_.empty()) return fallback_.NextUnit();
    const float u = queue_.front();
    queue_.pop_front();
    return u;
}

std::uint32_t ScriptedRandom::NextBits() {
    if (queue_.empty()) return fallback_.NextBits();
    const float u = queue_.front();
    queue_.pop_front();
    // Scales in double, as a float cannot hold 4294967295: 0.5 gives 2147483647.
    return std::uint32_t(double(u) * 4294967295.0);
}

float Random::value() {
    return World::Current().random().NextUnit();
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    const float u = value(); // drawn even for an empty range, so scripted draws stay in step
    if (max <= min) return min;
    const auto span = std::int64_t(max) - min;
    // A draw of exactly 1 would reach max: Range(0, 3) gives offset 3, cut to 2.
    const auto offset = std::min(std::int64_t(std::floor(double(u) * double(span))), span - 1);
    return int(min + offset);
}

Vector3 Random::insideUnitSphere() {
    // Redraws all three coordinates until the point falls inside, keeping the spread even.
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

void Random::InitState(std::uint32_t seed) {
    World::Current().SeedRandom(seed);
}

} // namespace engine
