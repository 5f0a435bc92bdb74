// engine/math/Matrix4x4.h
#pragma once

#include <cassert>

#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Column-major 4x4 for column vectors (p' = M * p), laid out as GL expects, so `m` can be
// uploaded directly. Element (row, col) is m[col][row].
struct Matrix4x4 {
    glm::mat4 m{1.0f};

    // Identity, unlike a zero-filled default: an unset transform should not collapse geometry.
    Matrix4x4() = default;
    explicit Matrix4x4(const glm::mat4& value) : m(value) {}
    Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
              const Vector4& column3)
        : m(column0.ToGlm(), column1.ToGlm(), column2.ToGlm(), column3.ToGlm()) {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    float operator()(int row, int column) const {
        assert(row >= 0 && row < 4 && column >= 0 && column < 4);
        return m[column][row];
    }
    float& operator()(int row, int column) {
        assert(row >= 0 && row < 4 && column >= 0 && column < 4);
        return m[column][row];
    }
    Vector4 GetColumn(int i) const { return Vector4::FromGlm(m[i]); }
    Vector4 GetRow(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
    void SetColumn(int i, const Vector4& v) { m[i] = v.ToGlm(); }
    void SetRow(int i, const Vector4& v) {
        m[0][i] = v.x;
        m[1][i] = v.y;
        m[2][i] = v.z;
        m[3][i] = v.w;
    }
    const float* data() const { return &m[0][0]; }

    // Scale, then rotate, then translate.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Left-handed view space looking down +z; GL clip space, depth -1 at zNear to +1 at zFar.
    // fovDegrees is the vertical field of view, aspect is width / height.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Places an object at `from` facing `to` (object-to-world, like TRS). A camera's view
    // matrix is the inverse: LookAtView.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    static Matrix4x4 LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up);

    // Full projective transform: divides by the resulting w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine only (ignores the bottom row); the fast path for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    Matrix4x4 inverse() const { return Matrix4x4(glm::inverse(m)); }
    Matrix4x4 transpose() const { return Matrix4x4(glm::transpose(m)); }
    float determinant() const { return glm::determinant(m); }
    bool isIdentity() const { return m == glm::mat4(1.0f); }

    // TRS decomposition helpers; meaningful only for matrices built without shear.
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    const glm::mat4& ToGlm() const { return m; }
    static Matrix4x4 FromGlm(const glm::mat4& value) { return Matrix4x4(value); }
};

inline const Matrix4x4 Matrix4x4::identity{glm::mat4(1.0f)};
inline const Matrix4x4 Matrix4x4::zero{glm::mat4(0.0f)};

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4(a.m * b.m);
}
inline Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return Vector4::FromGlm(a.m * v.ToGlm());
}
// Exact element comparison; use for change detection, not for geometry.
inline bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    return a.m == b.m;
}
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

} // namespace engine
