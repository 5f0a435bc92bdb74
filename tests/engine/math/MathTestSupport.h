// tests/engine/math/MathTestSupport.h
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// GoogleTest finds PrintTo through the argument's namespace, so these overloads must stay in
// engine beside the types for failures to show readable values.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace engine

namespace mathtest {

// The built-in == is 1e-5 absolute; trig chains in float need a little more slack.
inline ::testing::AssertionResult Near(const engine::Vector3& actual,
                                       const engine::Vector3& expected, float tolerance = 1e-4f) {
    // Measures the straight-line distance, not each axis. A NaN distance fails this comparison and
    // so counts as a mismatch.
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same orientation regardless of quaternion sign. Measured from the chord, in double:
// acos of a float dot near 1 is too coarse for sub-0.05 degree tolerances.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual,
                                               const engine::Quaternion& expected,
                                               float toleranceDegrees = 0.01f) {
    // Normalising first keeps a small error in length from showing up as an angle. A zero
    // quaternion turns into NaN here, which fails the final comparison.
    const double an = std::sqrt(double(engine::Quaternion::Dot(actual, actual)));
    const double en = std::sqrt(double(engine::Quaternion::Dot(expected, expected)));
    const double a[4] = {actual.x / an, actual.y / an, actual.z / an, actual.w / an};
    const double e[4] = {expected.x / en, expected.y / en, expected.z / en, expected.w / en};
    // q and -q describe the same rotation, so the distances to e and to -e are both summed and the
    // shorter one counts.
    double minus = 0.0, plus = 0.0;
    for (int i = 0; i < 4; ++i) {
        minus += (a[i] - e[i]) * (a[i] - e[i]);
        plus += (a[i] + e[i]) * (a[i] + e[i]);
    }
    const double chord = std::sqrt(std::min(minus, plus));
    // A chord c between unit quaternions spans 2 * asin(c / 2), and the rotation is twice that,
    // hence the 4. Rotations 90 degrees apart have a chord of about 0.765; asin(0.383) is 22.5
    // degrees, times 4 is 90. The cap keeps asin within its domain.
    const double degrees = 4.0 * std::asin(std::min(chord * 0.5, 1.0)) * 180.0 / 3.14159265358979;
    if (degrees <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << degrees << " degrees apart: (" << actual.x << ", " << actual.y << ", " << actual.z
           << ", " << actual.w << ") vs (" << expected.x << ", " << expected.y << ", " << expected.z
           << ", " << expected.w << ")";
}

// Euler angles compared modulo 360, so 359.9999 matches 0.
inline ::testing::AssertionResult SameAngles(const engine::Vector3& actual,
                                             const engine::Vector3& expected,
                                             float toleranceDegrees = 0.01f) {
    // Goes axis by axis, so one orientation written in two ways, such as (180, 180, 180) and (0,
    // 0, 0), does not match.
    for (int i = 0; i < 3; ++i) {
        // DeltaAngle is signed and takes the short way round, so 359.9999 against 0 differs by
        // about 0.0001; Abs lets one limit serve both directions.
        if (engine::Mathf::Abs(engine::Mathf::DeltaAngle(actual[i], expected[i])) >
            toleranceDegrees) {
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected ("
                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace mathtest
