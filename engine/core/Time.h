// engine/core/Time.h
#pragma once

#include <cstdint>

namespace engine {

// The world's clock. Scaled time follows timeScale; unscaled and realtime do not.
// Realtime is the sum of the frame times the loop was given, so a test's fake clock
// drives every wait.
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

// Static view of the current world's clock, for game code.
class Time final {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
};

} // namespace engine
