// engine/core/WorldSystem.h
#pragma once

namespace engine {

class Transform;

// A service the frame loop drives at fixed points (tweens, physics, navigation,
// animation, rendering, input). Each hook runs once per frame, after the components'
// callbacks of the same phase; systems run in the order they were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void PreUpdate() {}             // before any component callback of the frame
    virtual void FixedStep(float /*dt*/) {} // after each FixedUpdate pass
    virtual void Update() {}                // after Update and the routines
    virtual void LateUpdate() {}            // after LateUpdate
    virtual void Render() {}
    virtual void EndOfFrame() {} // after end-of-frame routines, before destruction
    // An object changed parent or its place among its siblings, or left its parent for good
    // (destroyed); `oldParent` is where it was, null for a root.
    virtual void OnParentChanged(Transform& /*moved*/, Transform* /*oldParent*/) {}
    // The local pose of a transform marked as a widget's changed (Transform::MarkAsWidget).
    virtual void OnWidgetMoved(Transform& /*moved*/) {}
};

} // namespace engine
