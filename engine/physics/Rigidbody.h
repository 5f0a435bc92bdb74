// engine/physics/Rigidbody.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

// Makes its object (with the solid colliders on it and below it) one simulated body.
// Its centre of mass is the object's origin. Fields are picked up at the next step.
class Rigidbody final : public Behaviour {
public:
    float mass = 1.0f;
    float drag = 0.0f;         // per second: velocity *= 1 / (1 + dt * drag) each step
    float angularDrag = 0.05f; // the same for spin
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const; // radians per second
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);

    // A kinematic body moves there (its velocity follows for whatever it pushes); a dynamic
    // one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    BodyProxy* proxy_ = nullptr;
    // Kept while out of the world and handed over when it enters.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

} // namespace engine
