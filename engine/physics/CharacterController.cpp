/*
 * Hands a character's motion to PhysicsWorld and derives velocity and grounding from what came of
 * it.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

CollisionFlags CharacterController::Move(const Vector3& motion) {
    const Vector3 before = transform().position();
    flags_ = PhysicsWorld::Of(gameObject().world()).MoveCharacter(*this, motion);
    const float dt = gameObject().world().clock().deltaTime;
    // Measured from the positions, so a blocked move reads slower than asked: 0.05 covered in 0.02
    // s gives 2.5. A zero delta time gives zero velocity instead of a division by zero.
    velocity_ = dt > 0.0f ? (transform().position() - before) / dt : Vector3::zero;
    grounded_ = HasAny(flags_, CollisionFlags::Below);
    return flags_;
}

Bounds CharacterController::bounds() const {
    // A capsule is never shorter than its two caps: radius 0.5 with height 0.4 gives a box 1 tall.
    const float r = std::max(radius.value(), 0.0f);
    return Bounds(transform().position() + center,
                  Vector3(2.0f * r, std::max(height.value(), 2.0f * r), 2.0f * r));
}

void CharacterController::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius.Unwatched());
    v("height", height.Unwatched());
    v("center", center.Unwatched());
    v("stepOffset", stepOffset);
    v("slopeLimit", slopeLimit);
    v("skinWidth", skinWidth);
    NoteShapeChanged(*this);
}

} // namespace engine
