/*
 * Static accessors that read the clock of the current world on every call, so the values follow
 * whichever world is current.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
Clock& Now() {
    return World::Current().clock();
}
} // namespace

float Time::deltaTime() {
    return Now().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Now().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Now().fixedDeltaTime;
}
float Time::timeScale() {
    return Now().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0: -0.5 pauses scaled time instead of running it backwards.
    Now().timeScale = scale < 0 ? 0 : scale;
}
float Time::time() {
    return float(Now().time);
}
float Time::unscaledTime() {
    return float(Now().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return float(Now().realtimeSinceStartup);
}
std::int64_t Time::frameCount() {
    return Now().frameCount;
}

} // namespace engine
