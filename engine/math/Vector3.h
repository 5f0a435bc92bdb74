// engine/math/Vector3.h
#pragma once

#include <cassert>
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// World-space points and directions. Left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at 0, so a point given by two numbers lies in the z = 0 plane.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        // With asserts compiled out, any index other than 0 or 1 falls through to z.
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Too short to carry a direction -> zero, rather than a blown-up vector.
    Vector3 normalized() const {
        const float mag = magnitude();
        // The cutoff is a length of 1e-5; (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
        return mag > 1e-5f ? Vector3(x / mag, y / mag, z / mag) : Vector3();
    }
    // Can leave the vector zero rather than unit length, as normalized() does for very short
    // input.
    void Normalize() { *this = normalized(); }
    void Scale(const Vector3& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }

    glm::vec3 ToGlm() const { return {x, y, z}; }
    static Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The textbook formula: Cross(right, up) == forward in this frame.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Order matters: swapping a and b flips the result. Parallel vectors, or a zero one, give
        // zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        // No clamp on t: below 0 the result lies before a, above 1 beyond b. Lerp is the variant
        // that stays between the ends.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    // Unsigned, degrees in [0, 180]; 0 if either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Sign follows the handedness of (from, to) about `axis`; on the axis itself it is positive.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // The axis only picks the sign; the angle is the full one between the vectors, not the one
        // seen after flattening them onto the plane across the axis. From right to up about
        // forward gives +90, about back -90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Taken per component: with Max over the same points it gives the two corners of their
    // axis-aligned box.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

// Defined outside the struct, where Vector3 is complete, as constexpr requires; inline keeps one
// shared definition across translation units.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
inline Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
inline Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
inline Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

// Approximate: positions that went through a few float operations still compare equal.
inline bool operator==(const Vector3& a, const Vector3& b) {
    // The limit is on the squared distance, so points closer than about 1e-5 units count as equal.
    // Points 0.8e-5 apart match, but two such steps in a line make 1.6e-5, which does not, so
    // equality is not transitive.
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

// Ground-plane and screen conversions are spelled out: Vector2 (x, y) <-> Vector3 (x, y, 0).
inline Vector3 ToVector3(const Vector2& v) {
    return {v.x, v.y, 0.0f};
}
// Drops z, so converting to Vector2 and back loses it.
inline Vector2 ToVector2(const Vector3& v) {
    return {v.x, v.y};
}

inline float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // Returning the target itself ends the motion exactly on it with no rounding left over, and
    // catches zero distance before the division. With maxDelta 3 and 10 units to go, the step is
    // 3; with 2 to go, the target is returned. A negative maxDelta never snaps and backs away from
    // the target.
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + delta / std::sqrt(sqrDist) * maxDelta;
}

inline float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // Multiplying the squared lengths first needs a single square root; the inputs need not be
    // normalized.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // The clamp keeps rounding from taking the cosine outside acos's domain, which would yield NaN
    // for parallel or opposite vectors.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

inline Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    // Dividing by the squared length lets onNormal have any length. v = (3, 4, 0) on (2, 0, 0):
    // dot 6 over 4 is 1.5, and 1.5 * (2, 0, 0) gives (3, 0, 0).
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrMag = Dot(planeNormal, planeNormal);
    // A near-zero normal defines no plane, so the vector comes back unchanged, whereas Project
    // returns zero for the same case.
    if (sqrMag < Mathf::Epsilon) return v;
    // Takes away the part along the normal: (3, 4, 0) with normal (0, 2, 0) loses 8 / 4 * (0, 2,
    // 0) = (0, 4, 0) and leaves (3, 0, 0).
    return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

inline Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    // Expects a unit normal, since nothing here divides by its length. (1, -1, 0) on (0, 1, 0) has
    // dot -1 and becomes (1, 1, 0).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    // Works on squares so that short vectors cost no root; a zero vector leaves here and never
    // reaches the division.
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

} // namespace engine
