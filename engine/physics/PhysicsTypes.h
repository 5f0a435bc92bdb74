// engine/physics/PhysicsTypes.h
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows
// PhysicsSettings::queriesHitTriggers (true unless the game changes it).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

enum class ForceMode {
    Force,         // mass * distance / time^2, spread over the next step
    Acceleration,  // like Force, ignoring mass
    Impulse,       // mass * distance / time, at once
    VelocityChange // like Impulse, ignoring mass
};

// Which sides of a character controller touched something during one Move.
enum class CollisionFlags : std::uint32_t {
    None = 0,
    Sides = 1u << 0,
    Above = 1u << 1,
    Below = 1u << 2
};

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Bit operations for the flag enumerations above.
template <class E>
concept PhysicsFlags = std::is_same_v<E, CollisionFlags> || std::is_same_v<E, RigidbodyConstraints>;

template <PhysicsFlags E>
constexpr E operator|(E a, E b) {
    return E(std::uint32_t(a) | std::uint32_t(b));
}
template <PhysicsFlags E>
constexpr E operator&(E a, E b) {
    return E(std::uint32_t(a) & std::uint32_t(b));
}
template <PhysicsFlags E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <PhysicsFlags E>
constexpr bool HasAny(E flags, E bits) {
    return (std::uint32_t(flags) & std::uint32_t(bits)) != 0;
}

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached body, if any
    Transform* transform = nullptr; // the body's transform if there is one, else the collider's
};

// One point of a contact, as seen by the object receiving the message: the normal
// points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f; // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: everything describes the other side, except the
// contacts, which carry both colliders.
struct Collision {
    Vector3 relativeVelocity; // the other's velocity minus this one's, just before impact
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr; // the body's object if there is one, else the collider's
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
};

} // namespace engine
