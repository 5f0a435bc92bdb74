/*
 * Ties colliders to the physics world and works out their world boxes. Enabling registers a
 * collider and disabling unregisters it; while it has a proxy, NoteShapeChanged reports edits to
 * its shape. The box, sphere and capsule each combine their local fields with the transform's
 * position, rotation and scale to get axis-aligned bounds.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The world box around a box of the given half-size turned by `rotation`.
Bounds RotatedBox(const Vector3& center, const Quaternion& rotation, const Vector3& half) {
    // Each turned half axis adds its absolute reach along the world axes. A half size of (1, 1, 1)
    // turned 45 degrees about y gives 0.71 + 0.71 = 1.41 in x and z, and 1 in y.
    const Vector3 x = Abs(rotation * Vector3(half.x, 0, 0));
    const Vector3 y = Abs(rotation * Vector3(0, half.y, 0));
    const Vector3 z = Abs(rotation * Vector3(0, 0, half.z));
    Bounds b;
    b.center = center;
    b.extents = x + y + z;
    return b;
}

float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

} // namespace

// Without a proxy there is nothing to reshape, so fields may change before the collider is
// registered.
void NoteShapeChanged(Collider& collider) {
    if (collider.proxy_)
        PhysicsWorld::Of(collider.gameObject().world()).NoteReshaped(*collider.proxy_);
}

// Starts at the collider's own object and climbs, so the nearest enabled body wins; a disabled one
// is passed over and a parent's may be found instead. Null means no enabled body up to the root.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("isTrigger", isTrigger);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(gameObject().world()).Register(*this);
}
void Collider::OnDisable() {
    PhysicsWorld::Of(gameObject().world()).Unregister(*this);
}
void Collider::OnDestroy() {
    if (proxy_) PhysicsWorld::Of(gameObject().world()).Unregister(*this);
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    // Abs keeps the half size positive under mirroring: size (1, 2, 1) with scale (-2, 1, 1) gives
    // (1, 1, 0.5).
    return RotatedBox(t.TransformPoint(center), t.rotation(),
                      Abs(Vector3::Scale(size, scale)) * 0.5f);
}

// The fields are visited unwatched, and one note after the last covers them together; it is sent
// whether or not the visitor changed anything.
void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("center", center.Unwatched());
    v("size", size.Unwatched());
    NoteShapeChanged(*this);
}

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 with scale
    // (1, -3, 2) gives 1.5.
    const float r = std::fabs(radius) * MaxAbs(t.lossyScale());
    return Bounds(t.TransformPoint(center), Vector3::one * (2.0f * r));
}

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("center", center.Unwatched());
    v("radius", radius.Unwatched());
    NoteShapeChanged(*this);
}

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const int axis = std::clamp(direction.value(), 0, 2);
    float across = 0.0f;
    // Only the two axes across the capsule widen it: along y, scale (2, 1, 3) multiplies the
    // radius by 3.
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, std::fabs(scale[i]));
    const float r = std::fabs(radius) * across;
    // Half the straight part between the caps. Unscaled, height 2 and radius 0.5 leave 0.5, and
    // adding r back below gives a reach of 1 along the axis; a height under 2r leaves 0, a plain
    // sphere.
    const float halfSegment = std::max(std::fabs(height * scale[axis]) * 0.5f - r, 0.0f);
    Vector3 axisVector;
    axisVector[axis] = halfSegment;
    const Vector3 c = t.TransformPoint(center);
    const Vector3 reach = Abs(t.rotation() * axisVector);
    Bounds b;
    b.center = c;
    b.extents = reach + Vector3::one * r;
    return b;
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("center", center.Unwatched());
    v("radius", radius.Unwatched());
    v("height", height.Unwatched());
    v("direction", direction.Unwatched());
    NoteShapeChanged(*this);
}

} // namespace engine
