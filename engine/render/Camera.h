// engine/render/Camera.h
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Ray.h"

namespace engine {

class World;

// A point of view onto the world; all of it works headless. Camera space is the engine's
// left-handed one: x right, y up, z along the camera's forward, unscaled world units.
//
// Point spaces: screen points are pixels from the bottom-left corner of the screen,
// viewport points run 0..1 across the camera's rect; in both, z is the depth in world units
// along the camera's forward (negative behind it).
class Camera final : public Behaviour {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1}; // normalized viewport on the screen
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1; // one bit per object layer; -1 = everything
    float depth = 0;      // cameras draw in increasing depth

    void Reflect(FieldVisitor& v) override;

    // The first enabled camera, in creation order, whose object is tagged "MainCamera";
    // null when there is none (or no current world).
    static Camera* main();
    // Every enabled camera of the current world, in creation order.
    static std::vector<Camera*> allCameras();

    // The camera's rect on the current screen, clipped to it, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const; // pixel width / pixel height

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // GL clip space: x, y in -1..1 across the view, depth -1 at the near plane, 1 at the far.
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;

    // From the near plane through the point (z is ignored); for a perspective camera the
    // direction is from the camera's position, for an orthographic one its forward.
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The enabled cameras of a world, kept in creation order for Camera::main and the renderer.
class CameraRegistry final : public WorldSystem {
public:
    static CameraRegistry& Of(World& world);

    void Add(Camera& camera);
    void Remove(const Camera& camera);
    const std::vector<Camera*>& Cameras() const { return cameras_; }

private:
    std::vector<Camera*> cameras_; // a camera leaves in OnDisable, before it can be freed
};

// Registers Camera, VirtualCamera and CameraBrain under their class names for scene files.
void RegisterRenderComponents();

} // namespace engine
