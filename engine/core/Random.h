// engine/core/Random.h
#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "engine/math/Vector3.h"

namespace engine {

// Where random draws come from. Tests install a ScriptedRandom to choose them.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float NextUnit() = 0;         // [0, 1], both ends included
    virtual std::uint32_t NextBits() = 0; // uniform 32 bits
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    float NextUnit() override;
    std::uint32_t NextBits() override { return std::uint32_t(engine_()); }

private:
    std::mt19937 engine_;
};

// Returns the queued values in order, then falls back to a seeded generator.
// A queued unit value u makes Range(a, b) give a + (b - a) * u for floats and
// a + floor(u * (b - a)) (at most b - 1) for ints.
class ScriptedRandom final : public RandomSource {
public:
    void Push(float unit) { queue_.push_back(unit); }
    std::size_t Remaining() const { return queue_.size(); }
    float NextUnit() override;
    std::uint32_t NextBits() override;

private:
    std::deque<float> queue_;
    SeededRandom fallback_;
};

// The game's random numbers, drawn from the current world's source.
class Random final {
public:
    static float value();                     // [0, 1], both ends included
    static float Range(float min, float max); // both ends included
    static int Range(int min, int max);       // max excluded; min when the range is empty
    static Vector3 insideUnitSphere();
    static void InitState(std::uint32_t seed);
};

} // namespace engine
