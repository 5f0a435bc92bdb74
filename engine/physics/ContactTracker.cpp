/*
 * Turns the contact points Bullet holds after a step into enter and exit messages for game code.
 * Collect rebuilds the step's touching pairs from the manifolds, compares them with the pairs kept
 * from before and queues an event per side for what changed; Forget ends one collider's pairs
 * outside that comparison. Dispatch drains the queue through Deliver, which resolves the handles
 * again because a collider may be gone by then. The pair's key links the kept pairs, the step's
 * touches and the queued events.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Solid shapes closer than this count as touching, so a resting body does not flicker
// in and out of contact as the solver settles it.
constexpr float ContactOffset = 0.01f;

// The smaller id goes first, into the high half: ids 2 and 5 give 0x0000000200000005. Swapped
// arguments would make a second key for the same pair.
std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t(a) << 32) | b;
}

Vector3 VelocityOf(const ColliderProxy& p) {
    if (p.kind == ShapeKind::Character)
        return static_cast<const CharacterController*>(p.collider)->velocity();
    // Contacts are read after the step, when the solver may already have changed the body's
    // velocity, so the saved one is used. Without a body the collider counts as still.
    return p.attached ? p.attached->preStepVelocity : Vector3::zero;
}

// The game objects a message about `collider` goes to: its own and its body's, each only
// while active and not being destroyed.
std::vector<GameObject*> RecipientsOf(const Collider& collider) {
    std::vector<GameObject*> out;
    auto add = [&](GameObject& go) {
        // The search stops an object that holds both the collider and its body from getting the
        // message twice.
        if (go.activeInHierarchy() && !go.IsDestroyed() &&
            std::find(out.begin(), out.end(), &go) == out.end())
            out.push_back(&go);
    };
    add(collider.gameObject());
    if (Rigidbody* rb = collider.attachedRigidbody()) add(rb->gameObject());
    return out;
}

template <class F>
void SendToBehaviours(const Collider& collider, const char* what, F&& send) {
    // Handles are gathered before the first call because a handler may destroy a behaviour later
    // in the list; that one then resolves to null and is skipped.
    std::vector<Handle<Behaviour>> targets;
    for (GameObject* go : RecipientsOf(collider))
        for (Behaviour* b : go->GetComponents<Behaviour>()) targets.emplace_back(b);
    for (const Handle<Behaviour>& h : targets) {
        Behaviour* b = h.Get();
        if (!b) continue;
        try {
            send(*b);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("{} of {} on \"{}\" failed: {}", what, b->Type().name,
                                  b->GetName(), e.what());
        }
    }
}

Collision CollisionFor(Collider& other, const Vector3& relativeVelocity) {
    Collision c;
    c.relativeVelocity = relativeVelocity;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    // A collider on a child object reports the object that carries the body, not the child.
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    return c;
}

} // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    now_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& objectA = *m.getBody0();
        const btCollisionObject& objectB = *m.getBody1();
        const bool trigger = RoleOf(objectA).trigger || RoleOf(objectB).trigger;
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const btManifoldPoint& pt = m.getContactPoint(j);
            // Bullet also keeps points that are still apart. At a distance of 0.008 a solid pair
            // counts as touching, but a trigger pair does not.
            if (pt.getDistance() > (trigger ? 0.0f : ContactOffset)) continue;
            ColliderProxy* p0 = ProxyOf(objectA.getCollisionShape(), pt.m_index0);
            ColliderProxy* p1 = ProxyOf(objectB.getCollisionShape(), pt.m_index1);
            if (!p0 || !p1 || p0 == p1) continue;
            // Bullet may list the two bodies in either order; sorting by id gives a pair the same
            // key and the same side A from step to step.
            const bool swapped = p1->id < p0->id;
            ColliderProxy& a = swapped ? *p1 : *p0;
            ColliderProxy& b = swapped ? *p0 : *p1;
            const std::uint64_t key = KeyOf(a.id, b.id);
            auto [it, added] = now_.try_emplace(key);
            Touch& touch = it->second;
            if (added) {
                touch.pair = {a.id, b.id, a.collider, b.collider, trigger};
                touch.velocityA = VelocityOf(a);
                touch.velocityB = VelocityOf(b);
            }
            // pairs_ still holds the earlier pairs here, so points are gathered just for new solid
            // pairs, whose enter message carries them.
            if (!trigger && !pairs_.contains(key)) {
                // Bullet's normal points from body 1 towards body 0; side A wants it
                // pointing towards itself.
                const Vector3 normal = FromBullet(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
                const Vector3 point =
                    (FromBullet(pt.getPositionWorldOnA()) + FromBullet(pt.getPositionWorldOnB())) *
                    0.5f;
                touch.contacts.push_back({point, normal, pt.getDistance(), a.collider, b.collider});
            }
        }
    }

    // A pair that switched between trigger and solid is ended too. Its key is then missing from
    // pairs_, so the pass below starts it again as the new kind.
    std::vector<std::uint64_t> ended;
    for (const auto& [key, pair] : pairs_) {
        const auto it = now_.find(key);
        if (it == now_.end() || it->second.pair.trigger != pair.trigger) ended.push_back(key);
    }
    // The hash map's order is unspecified; sorting the keys makes the message order depend on the
    // ids alone.
    std::sort(ended.begin(), ended.end());
    for (std::uint64_t key : ended) {
        // Copied because the erase destroys the entry, which QueueExit still needs.
        const Pair pair = pairs_.at(key);
        pairs_.erase(key);
        if (pair.trigger) QueueExit(key, pair);
    }

    std::vector<std::uint64_t> started;
    for (const auto& [key, touch] : now_)
        if (!pairs_.contains(key)) started.push_back(key);
    std::sort(started.begin(), started.end());
    for (std::uint64_t key : started) {
        Touch& touch = now_.at(key);
        pairs_.emplace(key, touch.pair);
        QueueEnter(key, touch);
    }
}

void ContactTracker::QueueEnter(std::uint64_t key, Touch& touch) {
    Collider* a = touch.pair.a.Get();
    Collider* b = touch.pair.b.Get();
    if (!a || !b) return;
    if (touch.pair.trigger) {
        queue_.push_back({Kind::TriggerEnter, key, a, b, {}});
        queue_.push_back({Kind::TriggerEnter, key, b, a, {}});
        return;
    }
    // Each side gets the other's velocity relative to its own: with A still and B moving at (0,
    // -3, 0), A receives (0, -3, 0) and B receives (0, 3, 0).
    Collision forA = CollisionFor(*b, touch.velocityB - touch.velocityA);
    Collision forB = CollisionFor(*a, touch.velocityA - touch.velocityB);
    for (const ContactPoint& c : touch.contacts) {
        forA.contacts.push_back(c);
        forB.contacts.push_back({c.point, -c.normal, c.separation, b, a});
    }
    queue_.push_back({Kind::CollisionEnter, key, a, b, std::move(forA)});
    queue_.push_back({Kind::CollisionEnter, key, b, a, std::move(forB)});
}

void ContactTracker::QueueExit(std::uint64_t key, const Pair& pair) {
    // A side whose enter is still waiting in the queue has it withdrawn instead: for that
    // side the pair never began.
    auto side = [&](const Handle<Collider>& self, const Handle<Collider>& other) {
        // Events before cursor_ have been taken for delivery. If A's enter handler disables a
        // collider while B's enter waits, A gets an exit and B hears nothing.
        for (std::size_t i = cursor_; i < queue_.size(); ++i) {
            Event& e = queue_[i];
            if (e.key == key && e.kind == Kind::TriggerEnter && !e.cancelled && e.self == self) {
                e.cancelled = true;
                return;
            }
        }
        queue_.push_back({Kind::TriggerExit, key, self, other, {}});
    };
    side(pair.a, pair.b);
    side(pair.b, pair.a);
}

void ContactTracker::Forget(std::uint32_t colliderId) {
    std::vector<std::uint64_t> ended;
    for (const auto& [key, pair] : pairs_)
        if (pair.idA == colliderId || pair.idB == colliderId) ended.push_back(key);
    std::sort(ended.begin(), ended.end());
    for (std::uint64_t key : ended) {
        const Pair pair = pairs_.at(key);
        pairs_.erase(key);
        if (pair.trigger) {
            QueueExit(key, pair);
        } else {
            // Solid pairs have no exit message, so a waiting enter is just withdrawn; both sides
            // share the key and go together.
            for (std::size_t i = cursor_; i < queue_.size(); ++i)
                if (queue_[i].key == key) queue_[i].cancelled = true;
        }
    }
}

void ContactTracker::Dispatch() {
    if (dispatching_) return; // the outer Dispatch delivers what was queued meanwhile
    dispatching_ = true;
    while (cursor_ < queue_.size()) {
        // A copy, since handlers can grow queue_ and move its elements. The cursor advances first,
        // so a nested QueueExit treats this event as delivered.
        const Event event = queue_[cursor_++];
        if (!event.cancelled) Deliver(event);
    }
    queue_.clear();
    cursor_ = 0;
    dispatching_ = false;
}

void ContactTracker::Deliver(const Event& event) {
    Collider* self = event.self.Get();
    Collider* other = event.other.Get();
    // Both colliders must still exist, as the message is sent to one and passes the other by
    // reference.
    if (!self || !other) return;
    switch (event.kind) {
    case Kind::TriggerEnter:
        SendToBehaviours(*self, "OnTriggerEnter",
                         [&](Behaviour& b) { BehaviourMessages::TriggerEnter(b, *other); });
        break;
    case Kind::TriggerExit:
        SendToBehaviours(*self, "OnTriggerExit",
                         [&](Behaviour& b) { BehaviourMessages::TriggerExit(b, *other); });
        break;
    case Kind::CollisionEnter:
        SendToBehaviours(*self, "OnCollisionEnter", [&](Behaviour& b) {
            BehaviourMessages::CollisionEnter(b, event.collision);
        });
        break;
    }
}

} // namespace engine
