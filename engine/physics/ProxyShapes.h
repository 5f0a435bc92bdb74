// engine/physics/ProxyShapes.h
// How a collider's fields become a Bullet shape and pose. Internal to the physics sources.
#pragma once

#include <memory>

#include "engine/physics/PhysicsProxy.h"

namespace engine {

class Collider;

Pose ReadPose(const Transform& t);
ShapeKind KindOf(const Collider& c);
ShapeParams ReadParams(const ColliderProxy& p);
// A character controller is never a trigger, whatever its flag says.
bool IsTriggerNow(const ColliderProxy& p);
// The shape, sized by the world scale it was made for.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeParams& s, ShapeKind kind,
                                            const Vector3& scale);
// Where the shape sits in the world: a character's capsule stays upright and unscaled.
btTransform ShapeTransform(const ColliderProxy& p);
btTransform BodyTransform(const Pose& pose);

} // namespace engine
