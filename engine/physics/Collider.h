// engine/physics/Collider.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeField.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// A shape of an object for queries, contacts and the navigation build. It takes
// part while enabled and its object is active; its layer and tag are the object's.
class Collider : public Behaviour {
public:
    bool isTrigger = false;

    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;
    // The rigid body of this object or of the nearest ancestor, if any.
    Rigidbody* attachedRigidbody() const;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend void NoteShapeChanged(Collider& collider);
    ColliderProxy* proxy_ = nullptr; // while registered; owned by the physics world
};

class BoxCollider final : public Collider {
public:
    ShapeField<Vector3> center{*this, Vector3{}};
    ShapeField<Vector3> size{*this, Vector3::one};

    Bounds bounds() const override;
    void Reflect(FieldVisitor& v) override;
};

class SphereCollider final : public Collider {
public:
    ShapeField<Vector3> center{*this, Vector3{}};
    ShapeField<float> radius{*this, 0.5f};

    Bounds bounds() const override;
    void Reflect(FieldVisitor& v) override;
};

class CapsuleCollider final : public Collider {
public:
    ShapeField<Vector3> center{*this, Vector3{}};
    ShapeField<float> radius{*this, 0.5f};
    ShapeField<float> height{*this, 2.0f};
    ShapeField<int> direction{*this, 1}; // 0 x, 1 y, 2 z

    Bounds bounds() const override;
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
