// engine/physics/RayShapes.h
// Exact ray tests against the primitive shapes the colliders use. Bullet's own ray test
// against convex shapes is iterative and places hits near box corners up to a few
// centimetres off the surface; these are closed-form.
#pragma once

#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace engine {

struct RayShapeHit {
    float fraction = 1.0f; // of the segment
    btVector3 normal{0, 0, 0};
};

// A shape at its world pose, reduced to what the ray test reads, so a ray never has to
// touch the Bullet shape itself.
struct RayTarget {
    enum class Kind : std::uint8_t { None, Box, Sphere, Capsule };

    btTransform pose = btTransform::getIdentity();
    btVector3 size{0, 0,
                   0};      // box: half extents; sphere: x radius; capsule: x radius, y half height
    Kind kind = Kind::None; // None: a shape rays never hit
    std::uint8_t upAxis = 1; // capsule
};

RayTarget RayTargetOf(const btCollisionShape& shape, const btTransform& pose);

// The segment from `from` to `from + delta` against the target, nearer than `maxFraction`.
// A segment starting inside the shape does not hit it.
bool RayShape(const RayTarget& target, const btVector3& from, const btVector3& delta,
              float maxFraction, RayShapeHit& hit);

} // namespace engine
