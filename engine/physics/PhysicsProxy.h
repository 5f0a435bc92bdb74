// engine/physics/PhysicsProxy.h
// The Bullet side of colliders and bodies. Only the physics sources include this: the
// public headers stay free of Bullet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
struct BodyProxy;

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A world pose as last handed to Bullet. Compared bit for bit: any write to a
// transform that changes a value, however slightly, is picked up.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one;
};

inline bool SamePose(const Pose& a, const Pose& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.position.z == b.position.z && a.rotation.x == b.rotation.x &&
           a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z &&
           a.rotation.w == b.rotation.w && a.scale.x == b.scale.x && a.scale.y == b.scale.y &&
           a.scale.z == b.scale.z;
}

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Character };

// The fields of a collider that shape its Bullet shape.
struct ShapeParams {
    Vector3 center;
    float a = 0, b = 0, c = 0; // box: size; sphere: radius; capsule and character: radius, height
    int direction = 1;

    bool operator==(const ShapeParams& o) const {
        return center.x == o.center.x && center.y == o.center.y && center.z == o.center.z &&
               a == o.a && b == o.b && c == o.c && direction == o.direction;
    }
};

// What the pair filter needs to know of one Bullet object.
struct ObjectRole {
    bool dynamic = false; // a simulated body
    bool trigger = false;
    bool carrier =
        false; // belongs to a rigid body or is a character controller: triggers report it
};

enum ObjectKind : int { ColliderObject = 1, BodyObject = 2 };

struct ColliderProxy {
    ObjectRole role;
    std::uint32_t id = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    ShapeKind kind = ShapeKind::Box;

    // As last synced.
    Pose pose;
    ShapeParams params;
    bool isTrigger = false;
    int layer = 0;
    Transform* parent = nullptr;   // to notice a reparent under or away from a body
    BodyProxy* attached = nullptr; // the registered rigid body it belongs to
    bool member = false;           // part of the attached body's compound (solid colliders)
    bool moved = false;            // a static collider that has moved: treated as kinematic
    bool reshaped = false;         // listed for a sync of its shape fields

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // unless a member of a body's compound
    std::size_t index = 0;                     // in the world's proxy list
};

struct BodyProxy {
    ObjectRole role;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> members;

    // As last synced or written back.
    Pose pose;
    float mass = 0;
    bool kinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vector3 gravity;
    int group = 0, mask = 0;

    bool rebuild = true; // shape, mass or filter changed: re-add to the world
    Vector3 preStepVelocity;
    std::size_t index = 0;
};

// The collider a Bullet hit names: the object's own shape, or a child of a body's compound.
inline ColliderProxy* ProxyOf(const btCollisionShape* shape, int childIndex) {
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<ColliderProxy*>(shape->getUserPointer());
}

inline ObjectRole RoleOf(const btCollisionObject& object) {
    if (object.getUserIndex() == ColliderObject)
        return static_cast<const ColliderProxy*>(object.getUserPointer())->role;
    if (object.getUserIndex() == BodyObject)
        return static_cast<const BodyProxy*>(object.getUserPointer())->role;
    return {};
}

inline ColliderProxy* OwnProxyOf(const btCollisionObject& object) {
    return object.getUserIndex() == ColliderObject
               ? static_cast<ColliderProxy*>(object.getUserPointer())
               : nullptr;
}

} // namespace engine
