// engine/core/Behaviour.h
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

// A component with an enabled flag, the lifecycle callbacks and routines.
//
// Lifecycle, per component:
//   Awake      once, when its object is first active in the hierarchy (synchronously
//              inside Instantiate, AddComponent or scene activation), even if disabled;
//   OnEnable   each time it becomes enabled and active;
//   Start      once, before its first FixedUpdate/Update, never before every Awake of
//              the batch that created it, and never if it was destroyed first;
//   FixedUpdate, Update, LateUpdate while enabled and active, in creation order;
//   OnDisable  each time it stops being enabled and active (also before OnDestroy);
//   OnDestroy  once, when destroyed, if it ever woke.
// Start may wait: it returns a Routine (an empty one when it does not).
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs at once up to the first wait; returns an empty handle (and logs) when the
    // object is inactive. Routines stop when the object is destroyed or deactivated,
    // not when only the component is disabled.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    void Reflect(FieldVisitor& v) override;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual Routine Start() { return {}; }
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Raised by the physics world for the components of both objects involved.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class World;
    friend class GameObject;
    friend struct BehaviourMessages;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not since
    bool startQueued_ = false;
    bool started_ = false;
    bool destroying_ = false;
    std::size_t listIndex_ = 0;
};

// How engine systems (physics, animation) deliver their callbacks to a behaviour.
struct BehaviourMessages {
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static void CollisionEnter(Behaviour& b, const Collision& c) { b.OnCollisionEnter(c); }
};

} // namespace engine

// Every behaviour may reflect Handle fields, whose traits need the game object.
#include "engine/core/GameObject.h"
