// engine/math/Matrix4x4.cpp
#include "engine/math/Matrix4x4.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Builds transforms from position, rotation and scale, builds projections and camera views through
// glm, then applies matrices to points and vectors or reads rotation and scale back out.
// Translate, Rotate, Scale and LookAt all funnel through TRS, so they share its column layout:
// scaled basis axes in columns 0 to 2, position in column 3. The decomposition methods rely on
// that same layout.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
    // Normalising first keeps a non-unit quaternion from adding its own scale to the axes.
    glm::mat4 r = glm::mat4_cast(rotation.normalized().ToGlm());
    // Scaling whole columns gives R * S, so scale acts along the object's own axes before
    // rotation.
    r[0] *= scale.x;
    r[1] *= scale.y;
    r[2] *= scale.z;
    r[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& position) {
    return TRS(position, Quaternion::identity, Vector3::one);
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    return TRS(Vector3::zero, rotation, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    return TRS(Vector3::zero, Quaternion::identity, scale);
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    return Matrix4x4(glm::perspectiveLH_NO(fovDegrees * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    return Matrix4x4(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // Rigid inverse (transpose the rotation, counter-rotate the translation): exact where a
    // general inverse would accumulate error.
    const glm::mat3 r = glm::mat3_cast(Quaternion::LookRotation(target - eye, up).ToGlm());
    const glm::mat3 rt = glm::transpose(r);
    glm::mat4 view(rt);
    // Sends the eye to the origin: with eye (0, 0, -10) and target (0, 0, 0), rt is identity, t is
    // (0, 0, 10), and the target lands at z = 10, ahead of the camera.
    const glm::vec3 t = -(rt * eye.ToGlm());
    view[3] = glm::vec4(t, 1.0f);
    return Matrix4x4(view);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const glm::vec4 p = m * glm::vec4(point.x, point.y, point.z, 1.0f);
    // Needs a non-zero w; for affine matrices w is 1 and the divide changes nothing.
    const float invW = 1.0f / p.w;
    return {p.x * invW, p.y * invW, p.z * invW};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    return {m[0][0] * point.x + m[1][0] * point.y + m[2][0] * point.z + m[3][0],
            m[0][1] * point.x + m[1][1] * point.y + m[2][1] * point.z + m[3][1],
            m[0][2] * point.x + m[1][2] * point.y + m[2][2] * point.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    return {m[0][0] * vector.x + m[1][0] * vector.y + m[2][0] * vector.z,
            m[0][1] * vector.x + m[1][1] * vector.y + m[2][1] * vector.z,
            m[0][2] * vector.x + m[1][2] * vector.y + m[2][2] * vector.z};
}

Quaternion Matrix4x4::rotation() const {
    // LookRotation normalises both axes, so positive scale drops out; a zero z column yields
    // identity.
    return Quaternion::LookRotation(GetColumn(2).xyz(), GetColumn(1).xyz());
}

Vector3 Matrix4x4::lossyScale() const {
    // Lengths lose sign: a scale of -2 reads back as 2.
    return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(),
            GetColumn(2).xyz().magnitude()};
}

} // namespace engine
