// engine/physics/CharacterMotor.h
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionWorld;
class btConvexShape;

namespace engine {

class CharacterController;
struct ColliderProxy;

// One character move as a series of capsule sweeps: rise by the step height, slide
// sideways along whatever blocks, settle back down. The swept capsule is the controller's
// grown by its skin width, so the skin is the gap it keeps from every surface; sweeps are
// continuous, so no speed takes it through a thin wall.
class CharacterMotor {
public:
    struct Result {
        Vector3 position; // of the capsule's centre
        CollisionFlags flags = CollisionFlags::None;
    };

    CharacterMotor(btCollisionWorld& world, const ColliderProxy& self, std::uint32_t layerMask,
                   const CharacterController& settings);
    ~CharacterMotor();

    Result Move(const Vector3& start, const Vector3& motion);

private:
    struct Hit {
        bool hit = false;
        float travel = 0.0f; // how far the capsule may go before it would touch
        Vector3 normal;
        Vector3 point;
    };
    struct Attempt {
        Result result;
        bool accepted = true;
    };

    Attempt Try(const Vector3& start, const Vector3& motion, float step) const;
    Hit Sweep(const Vector3& from, const Vector3& direction, float distance) const;
    Vector3 Slide(Vector3 position, const Vector3& motion, CollisionFlags& flags) const;
    Vector3 Depenetrate(Vector3 position) const;
    bool StandsOn(const Vector3& center, const Hit& ground) const;

    btCollisionWorld& world_;
    const ColliderProxy& self_;
    std::uint32_t layerMask_;
    float stepOffset_;
    float minWalkableY_; // cos(slopeLimit)
    float halfHeight_;   // of the swept capsule, centre to bottom
    std::unique_ptr<btConvexShape> shape_;
};

} // namespace engine
