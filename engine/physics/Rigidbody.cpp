/*
 * Puts a Bullet body behind the component's velocity, force and sleep calls. Each call looks the
 * body up afresh through proxy_, since it may come or go between calls. isKinematic is what the
 * component asks for now, while proxy_->kinematic is the state the live body was last given; the
 * two can differ until a step, so the force calls test both. Changes to a live body also wake it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Null both when there is no proxy and when the proxy has no body, so callers need one test.
btRigidBody* Simulated(BodyProxy* proxy) {
    return proxy && proxy->body ? proxy->body.get() : nullptr;
}

} // namespace

Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = Simulated(proxy_);
    return body ? FromBullet(body->getLinearVelocity()) : velocity_;
}

// The kept velocity is what the body starts with when it enters the world or stops being
// kinematic; a live body holds its own.
void Rigidbody::SetVelocity(const Vector3& v) {
    // A live dynamic body leaves zero here, so no outdated velocity is handed over later. A
    // kinematic one keeps v for the moment it turns dynamic.
    velocity_ = Simulated(proxy_) && !proxy_->kinematic ? Vector3::zero : v;
    if (btRigidBody* body = Simulated(proxy_)) {
        body->setLinearVelocity(ToBullet(v));
        // Bullet does not move a sleeping body, so a new velocity would have no effect without
        // this.
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = Simulated(proxy_);
    return body ? FromBullet(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = Simulated(proxy_) && !proxy_->kinematic ? Vector3::zero : w;
    if (btRigidBody* body = Simulated(proxy_)) {
        body->setAngularVelocity(ToBullet(w));
        body->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    AddForceAtPosition(force, transform().position(), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // The floor keeps the divisions below finite when mass is zero. An impulse of 10 on mass 2
    // adds 5 to the kept velocity.
    const float m = std::max(mass, 1e-6f);
    btRigidBody* body = Simulated(proxy_);
    if (isKinematic) return;
    // Made dynamic since the last step (a thrown crate) counts as not in the world yet.
    if (!body || (proxy_ && proxy_->kinematic)) {
        // Not in the world yet: only the instant modes leave a trace, in the velocity it
        // starts with.
        if (mode == ForceMode::Impulse)
            velocity_ += force / m;
        else if (mode == ForceMode::VelocityChange)
            velocity_ += force;
        return;
    }
    const btVector3 f = ToBullet(force);
    // Bullet wants the point relative to the centre of mass, not in world space. An arm of zero
    // gives no spin.
    const btVector3 arm = ToBullet(position) - body->getWorldTransform().getOrigin();
    switch (mode) {
    case ForceMode::Force:
        body->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the body's mass, so multiplying first cancels it: 3 on a mass of 4 is
        // a force of 12 and an acceleration of 3.
        body->applyForce(f * m, arm);
        break;
    case ForceMode::Impulse:
        body->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        body->applyImpulse(f * m, arm);
        break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* body = Simulated(proxy_);
    if (!body || isKinematic || (proxy_ && proxy_->kinematic)) return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        body->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Torque is inertia times angular acceleration, and Bullet stores only the inverse
        // inertia, hence the inversion.
        body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        body->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // setAngularVelocity does not apply the angular factor as the torque calls do, so it is
        // applied here; an axis with factor 0 gains no spin.
        body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
        break;
    }
    body->activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
    transform().SetPosition(position);
}
void Rigidbody::MoveRotation(const Quaternion& rotation) {
    transform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Simulated(proxy_);
    return body && !body->isActive();
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = Simulated(proxy_); body && !isKinematic) {
        body->setLinearVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        // Forced, because the plain setter refuses to replace the states that disable deactivation
        // or simulation.
        body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Simulated(proxy_); body && !isKinematic) {
        body->forceActivationState(ACTIVE_TAG);
        // Restarts the quiet time, or the body could fall asleep again almost at once.
        body->setDeactivationTime(0);
    }
}

void Rigidbody::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("constraints", constraints);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(gameObject().world()).Register(*this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Of(gameObject().world()).Unregister(*this);
}
void Rigidbody::OnDestroy() {
    if (proxy_) PhysicsWorld::Of(gameObject().world()).Unregister(*this);
}

} // namespace engine
