/*
 * Flattens a collider into plain numbers, then turns those into a Bullet shape and a world
 * transform. KindOf supplies the tag, ReadParams trusts it when picking the type to cast to, and
 * MakeShape bakes the scale into the dimensions. ShapeTransform reads the proxy's stored pose and
 * params, not the live components, so both must be refreshed before it is called.
 */
#include "engine/physics/ProxyShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine {

Pose ReadPose(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

// Whatever is not a box, sphere or capsule falls through to Character, and ReadParams then casts
// it to CharacterController unchecked; a new collider type needs its own branch in both.
ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    return ShapeKind::Character;
}

ShapeParams ReadParams(const ColliderProxy& p) {
    ShapeParams s;
    switch (p.kind) {
    case ShapeKind::Box: {
        const auto& c = static_cast<const BoxCollider&>(*p.collider);
        s.center = c.center;
        s.a = c.size->x, s.b = c.size->y, s.c = c.size->z;
        break;
    }
    case ShapeKind::Sphere: {
        const auto& c = static_cast<const SphereCollider&>(*p.collider);
        s.center = c.center;
        s.a = c.radius;
        break;
    }
    case ShapeKind::Capsule: {
        const auto& c = static_cast<const CapsuleCollider&>(*p.collider);
        s.center = c.center;
        s.a = c.radius, s.b = c.height;
        s.direction = c.direction;
        break;
    }
    case ShapeKind::Character: {
        const auto& c = static_cast<const CharacterController&>(*p.collider);
        s.center = c.center;
        s.a = c.radius, s.b = c.height;
        break;
    }
    }
    return s;
}

bool IsTriggerNow(const ColliderProxy& p) {
    return p.kind != ShapeKind::Character && p.collider->isTrigger;
}

namespace {
// Mirrored scales and zero sizes still give a usable dimension: -2 becomes 2, and 0 becomes
// 0.0001.
float Positive(float v) {
    return std::max(std::fabs(v), 1e-4f);
}
} // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ShapeParams& s, ShapeKind kind,
                                            const Vector3& scale) {
    switch (kind) {
    case ShapeKind::Box:
        return std::make_unique<btBoxShape>(btVector3(Positive(s.a * scale.x) * 0.5f,
                                                      Positive(s.b * scale.y) * 0.5f,
                                                      Positive(s.c * scale.z) * 0.5f));
    case ShapeKind::Sphere: {
        // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, -3,
        // 2) becomes 1.5.
        const float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        return std::make_unique<btSphereShape>(Positive(s.a * k));
    }
    case ShapeKind::Capsule: {
        const int axis = std::clamp(s.direction, 0, 2);
        float across = 0.0f;
        for (int i = 0; i < 3; ++i)
            if (i != axis) across = std::max(across, std::fabs(scale[i]));
        const float radius = Positive(s.a * across);
        // Height counts both caps, while Bullet takes the length between the cap centres: height 2
        // with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
        const float cylinder = std::max(std::fabs(s.b * scale[axis]) - 2.0f * radius, 0.0f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case ShapeKind::Character: {
        const float radius = Positive(s.a);
        return std::make_unique<btCapsuleShape>(radius, std::max(s.b - 2.0f * radius, 0.0f));
    }
    }
    return nullptr;
}

btTransform ShapeTransform(const ColliderProxy& p) {
    if (p.kind == ShapeKind::Character)
        return btTransform(btQuaternion::getIdentity(),
                           ToBullet(p.pose.position + p.params.center));
    // The centre is in local units, so it is scaled first, then rotated: centre (0, 1, 0) with y
    // scale 2, turned 180 degrees about z, lands at (0, -2, 0) from the position.
    const Vector3 offset = p.pose.rotation * Vector3::Scale(p.params.center, p.pose.scale);
    return btTransform(ToBullet(p.pose.rotation), ToBullet(p.pose.position + offset));
}

btTransform BodyTransform(const Pose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}

} // namespace engine
