// engine/tween/TweenSystem.h
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class World;

struct TweenSettings {
    Ease defaultEase = Ease::OutQuad; // given to every tween created afterwards
};

// Owns a world's running tweens and moves them once per frame, after the components'
// Update and the routines, in creation order. A tween created during a frame (in an
// Update, a routine or another tween's callback) first moves in the next frame, so its
// delay and duration count from there; one created between frames moves in the next.
//
// Callbacks may kill any tween, start new ones or destroy objects: dead entries are only
// removed after the pass, and new ones wait for the next frame.
class TweenSystem final : public WorldSystem {
public:
    TweenSystem(); // serves the current world (World::GetOrAddSystem)
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // The world's tween system, added on first use.
    static TweenSystem& Of(World& world);
    static TweenSystem& Current();

    TweenSettings& settings() { return settings_; }
    const TweenSettings& settings() const { return settings_; }

    // Takes a new tween into the loop; an Unset ease becomes the default ease.
    Tween Add(std::shared_ptr<TweenCore> core);

    // Top-level tweens and sequences whose target is `target` or a component of it; a
    // sequence is matched by its own target only, so killing one object's tweens never cuts
    // short a sequence that also moves others. Returns how many were killed.
    int KillTweensOf(const Object& target, bool complete = false);
    bool IsTweening(const Object& target) const;
    int KillAll(bool complete = false);
    // Active top-level tweens.
    std::size_t ActiveCount() const;

    void PreUpdate() override { ++frame_; }
    void Update() override;

private:
    void Compact();

    World* world_;
    TweenSettings settings_;
    std::vector<std::shared_ptr<TweenCore>> tweens_; // creation order
    std::int64_t frame_ = 0;
};

// The current world's tweens; 0 / false when no tween was ever made there.
int KillTweensOf(const Object& target, bool complete = false);
bool IsTweening(const Object& target);
int KillAllTweens(bool complete = false);

} // namespace engine
