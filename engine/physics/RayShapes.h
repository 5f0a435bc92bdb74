// engine/physics/RayShapes.h
// Exact ray tests against the primitive shapes the colliders use. Bullet's own ray test
// against convex shapes is iterative and places hits near box corners up to a few
// centimetres off the surface; these are closed-form.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

struct RayShapeHit {
    float fraction = 1.0f; // of the segment
    btVector3 normal{0, 0, 0};
};

// The segment from `from` to `from + delta` against the shape at `pose`, nearer than
// `maxFraction`. A segment starting inside the shape does not hit it.
bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& delta, float maxFraction, RayShapeHit& hit);

} // namespace engine
