#include "engine/anim/AnimationSystem.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (AnimationSystem* existing = world.GetSystem<AnimationSystem>()) return *existing;
    auto system = std::make_unique<AnimationSystem>(world);
    AnimationSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

void AnimationSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(const Animator& animator) {
    for (Handle<Animator>& h : animators_)
        if (h.Get() == &animator) {
            h.Reset();
            hasGaps_ = true;
        }
}

std::size_t AnimationSystem::AnimatorCount() const {
    std::size_t count = 0;
    for (const Handle<Animator>& h : animators_) count += h ? 1 : 0;
    return count;
}

void AnimationSystem::Update() {
    const float deltaTime = world_.clock().deltaTime;
    // Events may enable animators (growing the list) or destroy them: walk the entries that
    // were there when the pass began, each through a copy of its handle.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handle<Animator> animator = animators_[i];
        if (Animator* a = animator.Get(); a && a->isActiveAndEnabled()) a->Evaluate(deltaTime);
    }
    if (hasGaps_ || animators_.size() != count) {
        std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
        hasGaps_ = false;
    }
}

} // namespace engine
