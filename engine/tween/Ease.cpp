/*
 * Turns a tween's linear progress into eased progress. Evaluate pins both ends, then picks a curve
 * by its Ease value; the power curves share three helpers, where the Out and InOut forms are built
 * by mirroring InPower. Nothing is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;
constexpr float HalfPi = Mathf::PI * 0.5f;

// Expects a power of at least 1; anything lower still returns t.
float InPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}

float OutPower(float t, int power) {
    // The In curve turned half a circle: for t = 0.25 and power 2 it gives 1 - 0.5625 = 0.4375.
    return 1.0f - InPower(1.0f - t, power);
}

float InOutPower(float t, int power) {
    // Each half runs the curve at double speed and half height, so both meet at 0.5.
    if (t < 0.5f) return 0.5f * InPower(t * 2.0f, power);
    return 1.0f - 0.5f * InPower((1.0f - t) * 2.0f, power);
}

} // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned so a finished tween lands on its end value bit for bit.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::Unset:
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        // At t near 0 this is still about 0.001, so only the pinned start gives an exact 0.
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InBack:
        // Negative until t is about 0.63, so callers must accept results outside 0..1; OutBack
        // likewise rises above 1.
        return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot) + 1.0f;
    }
    case Ease::InOutBack: {
        const float u = t * 2.0f;
        if (u < 1.0f)
            return 0.5f * (u * u * ((BackInOutOvershoot + 1.0f) * u - BackInOutOvershoot));
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((BackInOutOvershoot + 1.0f) * v + BackInOutOvershoot) + 2.0f);
    }
    }
    // Reached only by a value without a case, which then runs linearly.
    return t;
}

} // namespace engine
