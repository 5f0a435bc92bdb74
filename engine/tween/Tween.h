// engine/tween/Tween.h
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// A handle to a running tween; cheap to copy, all copies name the same tween. A default
// handle names nothing: queries answer false or 0 and setters do nothing, so code can keep
// a Tween member and Kill it whether or not anything was started.
//
// A tween starts (reads its start value) once its delay has run out, plays `loops` times
// and then completes: OnComplete, then OnKill, and the handle reads inactive. Settings read
// at the start (SetDelay, SetSpeedBased, SetRelative) do nothing once it has started. The
// ease of a new tween is the world's TweenSettings::defaultEase, OutQuad unless changed.
//
// A tween inside a sequence is played by the sequence, which laid out its time when it was
// added: its Kill, Complete, Pause, Play, SetDelay, SetLoops and SetSpeedBased are refused
// (with a warning); control the sequence instead.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    bool IsValid() const { return core_ != nullptr; }
    // Neither killed nor complete (a paused tween is active).
    bool IsActive() const { return core_ && core_->IsActive(); }
    bool IsPlaying() const { return IsActive() && core_->playing; }
    bool IsComplete() const { return core_ && core_->complete; }

    // With `complete`, jumps to the end first and runs OnComplete; OnKill runs either way.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    // Seconds played since the delay ended; without loops, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity when endless). A speed-based tween knows its
    // duration only once it has started.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops forever (the tween then never completes); 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The duration argument becomes a speed: units (degrees for rotations) per second.
    Tween& SetSpeedBased(bool speedBased = true);
    // The end value is an offset from the start value (a rotation applied after it).
    Tween& SetRelative(bool relative = true);
    // True plays on unscaled time, so the tween runs while the game is paused.
    Tween& SetUpdate(bool unscaledTime);
    // What KillTweensOf and IsTweening match; a tween dies silently with its target.
    Tween& SetTarget(const Object& target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // `co_await tween;` resumes once it is complete or killed (an endless one: killed).
    Wait AsWait() const;

    bool operator==(const Tween& other) const { return core_ == other.core_; }
    const std::shared_ptr<TweenCore>& Core() const { return core_; }

protected:
    std::shared_ptr<TweenCore> core_;

private:
    bool Controllable(const char* what) const;
};

} // namespace engine
