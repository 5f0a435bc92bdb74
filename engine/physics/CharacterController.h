// engine/physics/CharacterController.h
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// An upright capsule moved by code, not by the simulation: Move sweeps it through the
// world, sliding along walls, climbing steps up to stepOffset and refusing slopes steeper
// than slopeLimit. Its capsule (unscaled, around position + center) is a kinematic collider
// for everything else: rays hit it, bodies bump into it and triggers report it.
class CharacterController final : public Collider {
public:
    ShapeField<float> radius{*this, 0.5f};
    ShapeField<float> height{*this, 2.0f};
    ShapeField<Vector3> center{*this, Vector3{}};
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f; // degrees
    float skinWidth = 0.08f;  // the gap kept from what it touches

    // Moves by `motion` (world space, this frame's displacement, gravity included).
    CollisionFlags Move(const Vector3& motion);
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The last Move's actual displacement over the frame's delta time.
    Vector3 velocity() const { return velocity_; }

    Bounds bounds() const override;
    void Reflect(FieldVisitor& v) override;

private:
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
};

} // namespace engine
