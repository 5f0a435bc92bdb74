// engine/math/Vector4.h
#pragma once

#include <cassert>
#include <cmath>

#include <glm/vec4.hpp>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// Homogeneous points and shader parameters.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0 (a direction); pass 1 for a point.
    explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static const Vector4 zero;
    static const Vector4 one;

    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        // With asserts compiled out, any index other than 0, 1 or 2 reads w.
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Counts w like the other components, so a point with w = 1 has a length of at least 1 even at
    // the origin.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        const float mag = magnitude();
        // Scales w along with the rest, so this is not the divide by w that turns a homogeneous
        // point into a plain one: (0, 3, 0, 4) becomes (0, 0.6, 0, 0.8). A length of 1e-5 or less
        // gives zero.
        return mag > 1e-5f ? Vector4(x / mag, y / mag, z / mag, w / mag) : Vector4();
    }
    void Normalize() { *this = normalized(); }
    void Scale(const Vector4& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
        w *= s.w;
    }
    // Drops w without dividing by it.
    Vector3 xyz() const { return {x, y, z}; }

    glm::vec4 ToGlm() const { return {x, y, z, w}; }
    static Vector4 FromGlm(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

    Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static float Dot(const Vector4& a, const Vector4& b) {
        // With w = 0 in either vector the last term drops out and this equals the three-component
        // dot product.
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // w is blended too: halfway between a direction (w = 0) and a point (w = 1) it is 0.5. t
        // is not limited, so values outside 0..1 extrapolate.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        // Pins t to 0..1 first, so the result stays between a and b.
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDelta);
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        // Each component is picked on its own, w included, so the result may mix both inputs.
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
};

// Defined after the struct because a constexpr object needs its complete type; inline allows the
// definition in a header.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
inline Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
inline Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}
inline Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}

inline bool operator==(const Vector4& a, const Vector4& b) {
    // Equal means closer than about 1e-5 over all four components, so a point and a direction with
    // the same x, y and z differ, their w being 1 apart. Like the other vectors' equality it does
    // not chain from a to b to c.
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

inline float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}

inline Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDelta) {
    const Vector4 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // Covers two cases: already there, where the division below would be 0 / 0, and a target
    // within one step, which is returned exactly. A negative maxDelta is kept out of the second
    // test because its square would be positive, and so moves away.
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + delta / std::sqrt(sqrDist) * maxDelta;
}

inline Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    // Too short a vector gives no line to project on, so the result is zero and the division is
    // skipped.
    if (sqrMag < Mathf::Epsilon) return zero;
    // Divides by the squared length, so onNormal need not be normalized: (4, 0, 0, 2) on (2, 0, 0,
    // 0) gives 8 / 4 = 2, hence (4, 0, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

inline Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    // Vectors within the limit come back untouched, the zero vector among them, so the length
    // divided by below is positive.
    if (sqrMag <= maxLength * maxLength) return v;
    // Direction is kept and w shrinks too: (0, 3, 0, 4) cut to 2 becomes (0, 1.2, 0, 1.6).
    return v / std::sqrt(sqrMag) * maxLength;
}

} // namespace engine
