/*
 * Computes camera matrices and converts points between world, viewport and screen space, and keeps
 * a per-world list of enabled cameras. Enabling and disabling a camera adds it to and removes it
 * from that list, which the static lookups read. The geometry rests on pixelRect: it gives the
 * aspect ratio, which shapes both the projection and its inverse. Screen conversions go through
 * viewport space, and rays are built from two world-space points or a point and the forward axis.
 * Nothing is cached, so a change to the fields, the transform or the screen size shows in the next
 * call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// Base fields are visited first. The strings are the names the visitor receives, so renaming a C++
// member does not change them.
void Camera::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("rect", rect);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
    v("cullingMask", cullingMask);
    v("depth", depth);
}

// Of creates the registry on demand, so the first camera enabled in a world brings it into being.
void Camera::OnEnable() {
    CameraRegistry::Of(gameObject().world()).Add(*this);
}
void Camera::OnDisable() {
    CameraRegistry::Of(gameObject().world()).Remove(*this);
}

// Uses GetSystem rather than CameraRegistry::Of, so asking for a camera never adds a registry to
// the world. Each call scans the list again, so a tag change takes effect at once.
Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    const CameraRegistry* registry = World::Current().GetSystem<CameraRegistry>();
    if (!registry) return nullptr;
    for (Camera* camera : registry->Cameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

// Returns a copy, so a caller may enable or disable cameras while iterating over it.
std::vector<Camera*> Camera::allCameras() {
    if (!World::HasCurrent()) return {};
    const CameraRegistry* registry = World::Current().GetSystem<CameraRegistry>();
    return registry ? registry->Cameras() : std::vector<Camera*>{};
}

// ---- viewport --------------------------------------------------------------------------------

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f) * w;
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect.yMax(), 0.0f, 1.0f) * h;
    // Edges are clamped, not the size: on an 800 pixel wide screen, a rect from -0.25 to 0.5
    // covers pixels 0 to 400. The max calls turn an inverted rect into an empty one instead of
    // giving it a negative size.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport has no ratio; 1 keeps the division by zero out of the projection.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// ---- matrices --------------------------------------------------------------------------------

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Rigid inverse of the unscaled pose: exact where a general inverse drifts.
    const Quaternion inverse = Quaternion::Inverse(transform().rotation());
    // The right-hand factor applies first: move the camera to the origin, then undo its rotation.
    // For an unrotated camera at (0, 0, -10), the world origin becomes (0, 0, 10), which is in
    // front of it.
    return Matrix4x4::Rotate(inverse) * Matrix4x4::Translate(-transform().position());
}

// The scale is forced to one so that this stays the inverse of worldToCameraMatrix even when the
// object is scaled.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one);
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    // With orthographicSize 5 and aspect 1.6 the view spans -8 to 8 across and -5 to 5 up.
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

// ---- point conversions -----------------------------------------------------------------------

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // The perspective divide by w (= depth) is undefined on the camera's own plane.
    const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    // Maps -1..1 to 0..1, so 0.5 after the divide becomes 0.75. The z returned is the camera-space
    // depth, not the clip depth, because ViewportToWorldPoint needs it to find the point again.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

// Inverts WorldToViewportPoint without a matrix inverse, by scaling the offset from the view
// centre by the half height at that depth. With a 60 degree field of view and z = 10, that is 10 *
// tan(30°), about 5.77. In perspective z = 0 collapses every point onto the camera's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const float a = aspect();
    const float halfHeight = orthographic
                                 ? orthographicSize
                                 : position.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 view{(position.x * 2.0f - 1.0f) * halfHeight * a,
                       (position.y * 2.0f - 1.0f) * halfHeight, position.z};
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

// An axis of zero size yields 0 instead of dividing by zero. Results are not clamped: a point
// outside the camera's rect falls outside 0..1.
Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (position.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (position.y - r.y) / r.height : 0.0f, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform().forward());
    // The direction is the offset from the camera to the near-plane point, so nearClipPlane must
    // not be 0 for a perspective camera: the two points would coincide.
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

// ---- registry --------------------------------------------------------------------------------

CameraRegistry& CameraRegistry::Of(World& world) {
    if (CameraRegistry* existing = world.GetSystem<CameraRegistry>()) return *existing;
    auto system = std::make_unique<CameraRegistry>();
    // Taken before the move, which leaves `system` null; the object itself stays at the same
    // address.
    CameraRegistry& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

void CameraRegistry::Add(Camera& camera) {
    // Creation order is instance-id order; enabling order would make "main" depend on
    // which camera was toggled last.
    const auto at = std::upper_bound(
        cameras_.begin(), cameras_.end(), &camera,
        [](const Camera* a, const Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // With ids 3 and 7 present, id 5 goes between them. The list stores plain pointers and owns no
    // camera.
    cameras_.insert(at, &camera);
}

void CameraRegistry::Remove(const Camera& camera) {
    // Matches by address; a camera that is not listed leaves the list unchanged.
    std::erase(cameras_, &camera);
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<CameraBrain>("CameraBrain");
}

} // namespace engine
