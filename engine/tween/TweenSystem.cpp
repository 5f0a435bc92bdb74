/*
 * Keeps a world's tweens in one list and advances them once per frame. PreUpdate raises the frame
 * number, Add stamps new tweens with it, and Update moves the older ones before compacting the
 * list. Kill calls only mark entries, so indices stay valid while callbacks run. The free
 * functions at the end act on the current world's system and never create one.
 */
#include "engine/tween/TweenSystem.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

TweenSystem::TweenSystem() : world_(&World::Current()) {}

TweenSystem::TweenSystem(World& world) : world_(&world) {}

TweenSystem::~TweenSystem() {
    // Handles may outlive the world; they must read as dead and never reach its objects.
    for (auto& t : tweens_) {
        if (!t->nested) t->KillSilently();
        t->Release();
    }
}

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<TweenSystem>()) return *existing;
    auto system = std::make_unique<TweenSystem>(world);
    // Taken before the move: the pointer is given away below, but the system it points to keeps
    // its address.
    TweenSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

TweenSystem& TweenSystem::Current() {
    return Of(World::Current());
}

Tween TweenSystem::Add(std::shared_ptr<TweenCore> core) {
    if (core->ease == Ease::Unset) core->ease = settings_.defaultEase;
    core->createdFrame = frame_;
    tweens_.push_back(core);
    return Tween(std::move(core));
}

void TweenSystem::Update() {
    const Clock& clock = world_->clock();
    // Tweens added by callbacks land past `count` and wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = tweens_[i].get();
        // A tween added in frame 5 is stamped 5 and skipped while frame_ is 5; PreUpdate then
        // makes it 6 and the tween moves.
        if (t->killed || t->nested || t->createdFrame >= frame_) continue;
        try {
            t->Advance(t->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("tween failed and was killed: {}", e.what());
            t->KillSilently();
        }
    }
    Compact();
}

// Closes the gaps in place and keeps creation order: with A, a killed B, and C, C moves to slot 1
// and the list shrinks to 2. A nested tween is dropped without Release, because its sequence still
// plays it.
void TweenSystem::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        auto& t = tweens_[i];
        if (t->nested) continue; // its sequence holds it now
        if (t->killed) {
            t->Release();
            continue;
        }
        if (kept != i) tweens_[kept] = std::move(t);
        ++kept;
    }
    tweens_.resize(kept);
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    const std::size_t count = tweens_.size();
    // Kill may run callbacks that add tweens, so entries are reached by index up to the old count.
    // A tween killed by such a callback is skipped when reached and not counted.
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = tweens_[i].get();
        if (t->killed || t->nested || !t->target.Matches(target)) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsTweening(const Object& target) const {
    for (const auto& t : tweens_)
        if (!t->nested && t->IsActive() && t->target.Matches(target)) return true;
    return false;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = tweens_[i].get();
        if (t->killed || t->nested) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& t : tweens_)
        if (!t->nested && t->IsActive()) ++n;
    return n;
}

namespace {
// Looks up without adding, so a query or kill in a world without tweens leaves it unchanged.
TweenSystem* CurrentIfAny() {
    return World::HasCurrent() ? World::Current().GetSystem<TweenSystem>() : nullptr;
}
} // namespace

int KillTweensOf(const Object& target, bool complete) {
    TweenSystem* system = CurrentIfAny();
    return system ? system->KillTweensOf(target, complete) : 0;
}

bool IsTweening(const Object& target) {
    const TweenSystem* system = CurrentIfAny();
    return system && system->IsTweening(target);
}

int KillAllTweens(bool complete) {
    TweenSystem* system = CurrentIfAny();
    return system ? system->KillAll(complete) : 0;
}

} // namespace engine
