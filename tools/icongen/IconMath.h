// tools/icongen/IconMath.h
// Just enough 3D maths to pose the catalogue's primitives: the tool stands alone, so it
// does not link the engine.
#pragma once

#include <cmath>

namespace icongen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Normalize(Vec3 v) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0 ? v * (1.0f / length) : v;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    // The engine's order: z first, then x, then y (q = qY * qX * qZ).
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees) {
        const double half = 3.14159265358979323846 / 360.0;
        const double cx = std::cos(xDegrees * half), sx = std::sin(xDegrees * half);
        const double cy = std::cos(yDegrees * half), sy = std::sin(yDegrees * half);
        const double cz = std::cos(zDegrees * half), sz = std::sin(zDegrees * half);
        return {float(cy * sx * cz + sy * cx * sz), float(sy * cx * cz - cy * sx * sz),
                float(cy * cx * sz - sy * sx * cz), float(cy * cx * cz + sy * sx * sz)};
    }

    Vec3 Rotate(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
};

// A posed frame: p' = origin + axes * p, the axes already carrying rotation and scale.
struct Affine {
    Vec3 origin;
    Vec3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};

    static Affine Trs(Vec3 position, Quat rotation, Vec3 scale) {
        return {position, rotation.Rotate({scale.x, 0, 0}), rotation.Rotate({0, scale.y, 0}),
                rotation.Rotate({0, 0, scale.z})};
    }
    Vec3 Point(Vec3 p) const { return origin + ax * p.x + ay * p.y + az * p.z; }
    Vec3 Direction(Vec3 d) const { return ax * d.x + ay * d.y + az * d.z; }
    Affine operator*(const Affine& child) const {
        return {Point(child.origin), Direction(child.ax), Direction(child.ay), Direction(child.az)};
    }
};

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace icongen
