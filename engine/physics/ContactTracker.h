// engine/physics/ContactTracker.h
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionDispatcher;

namespace engine {

// The pairs of colliders touching after each step, and the messages their changes raise.
// Messages are queued, then delivered by Dispatch, which game code may re-enter: a
// collider disabled by a message ends its pairs at once, and a pair that ends before its
// enter message went out raises neither.
class ContactTracker {
public:
    // Compares the touching pairs of the step just taken with the last step's.
    void Collect(btCollisionDispatcher& dispatcher);
    // The collider left the world: its trigger pairs end now.
    void Forget(std::uint32_t colliderId);
    void Dispatch();

private:
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };

    struct Pair {
        std::uint32_t idA = 0, idB = 0; // idA < idB
        Handle<Collider> a, b;
        bool trigger = false;
    };
    struct Touch {
        Pair pair;
        Vector3 velocityA, velocityB;
        std::vector<ContactPoint> contacts; // as seen by side A
    };
    struct Event {
        Kind kind;
        std::uint64_t key;
        Handle<Collider> self, other;
        Collision collision;
        bool cancelled = false;
    };

    void QueueEnter(std::uint64_t key, Touch& touch);
    void QueueExit(std::uint64_t key, const Pair& pair);
    void Deliver(const Event& event);

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::unordered_map<std::uint64_t, Touch> now_;
    std::vector<Event> queue_;
    std::size_t cursor_ = 0; // the next event Dispatch delivers
    bool dispatching_ = false;
};

} // namespace engine
