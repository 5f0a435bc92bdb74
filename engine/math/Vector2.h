// engine/math/Vector2.h
#pragma once

#include <cassert>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/math/Mathf.h"

namespace engine {

// Screen and UI positions, texture coordinates. x right, y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    float& operator[](int i) {
        // The range check goes away when NDEBUG is defined; then index 0 gives x and every other
        // index gives y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Too short to carry a direction -> zero, rather than a blown-up vector.
    Vector2 normalized() const {
        const float mag = magnitude();
        // (3, 4) has length 5 and becomes (0.6, 0.8); a length of 1e-5 or less takes the zero
        // branch, so a caller can't count on getting a unit vector.
        return mag > 1e-5f ? Vector2(x / mag, y / mag) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    void Scale(const Vector2& s) {
        x *= s.x;
        y *= s.y;
    }

    glm::vec2 ToGlm() const { return {x, y}; }
    static Vector2 FromGlm(const glm::vec2& v) { return {v.x, v.y}; }

    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b);
    // t is used as given, so values outside 0..1 run past the ends: from (0, 0) to (10, 0), t =
    // 1.5 gives (15, 0).
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The angle comes unsigned from Angle, and the 2D cross product supplies the side: from
        // (1, 0) to (0, 1) it is 1 * 1 - 0 * 0 = 1, giving +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Works per component, so the result can be neither input: (1, 5) and (3, 2) give (1, 2).
    static Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // A quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // The normal must have unit length, or the bounce is scaled wrongly. Direction (1, -1) on
    // normal (0, 1) has dot -1, so d = 2 and the result is (1, 1).
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        const float d = -2.0f * Dot(normal, direction);
        return {d * normal.x + direction.x, d * normal.y + direction.y};
    }
};

// The constants are defined after the struct because a constexpr member needs a complete type;
// inline lets the header be included in many translation units.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

inline Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
inline Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
inline Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
inline Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}

// Approximate: positions that went through a few float operations still compare equal.
inline bool operator==(const Vector2& a, const Vector2& b) {
    // Compares the squared distance, so the tolerance is about 1e-5 units. This equality does not
    // chain: a may equal b and b equal c while a and c differ, so don't build hashing or sorting
    // on it.
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

inline float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

inline Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    const Vector2 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // The zero test also keeps the division below from dividing by zero. From (0, 0) to (10, 0), a
    // maxDelta of 3 gives (3, 0) and 12 gives the target exactly. A negative maxDelta skips the
    // snap and moves away from the target.
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + delta / std::sqrt(sqrDist) * maxDelta;
}

inline float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // One square root of the product replaces the two that separate lengths would take.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1 for parallel vectors, and acos would then return
    // NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

inline Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    // Comparing squares spares the root for vectors already short enough, and a zero vector
    // returns here before the division. (3, 4) cut to 2 has 25 > 4 and becomes (1.2, 1.6).
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

} // namespace engine
