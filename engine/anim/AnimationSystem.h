// engine/anim/AnimationSystem.h
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;
class World;

// Evaluates a world's enabled animators once a frame, after Update and the routines, with
// the frame's scaled delta time, in the order they were enabled. An animator enabled during
// the pass (by an event that spawns an object) is first evaluated in the next frame; one
// disabled or destroyed during it is skipped.
class AnimationSystem final : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}

    // The world's animation system, added on first use.
    static AnimationSystem& Of(World& world);

    void Add(Animator& animator);
    void Remove(const Animator& animator);
    std::size_t AnimatorCount() const;

    void Update() override;

private:
    World& world_;
    std::vector<Handle<Animator>> animators_;
    bool hasGaps_ = false;
};

} // namespace engine
