/*
 * Implements the handle through which callers control, query and configure a tween. The calls work
 * directly on the shared core, so a change made through one copy shows in the others. An empty
 * handle is accepted everywhere, and calls that would upset the timing of a sequence first pass
 * through Controllable.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

bool Tween::Controllable(const char* what) const {
    if (!core_) return false;
    if (core_->nested) {
        Debug::LogWarningFormat("tween {} refused: it belongs to a sequence", what);
        return false;
    }
    return true;
}

void Tween::Kill(bool complete) {
    if (Controllable("Kill")) core_->Kill(complete);
}

void Tween::Complete() {
    if (Controllable("Complete")) core_->Complete();
}

void Tween::Pause() {
    if (Controllable("Pause")) core_->playing = false;
}

void Tween::Play() {
    if (Controllable("Play")) core_->playing = true;
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    const double full = core_->FullDuration();
    const double t = core_->time < full ? core_->time : full;
    if (includeLoops || core_->duration <= 0) return static_cast<float>(t);
    if (t >= full) return core_->duration;
    // With loops of 2 seconds, 5 seconds played gives 5 - 2 * 2 = 1. The finished case is handled
    // above, where this formula would give 0 instead of a full loop.
    return static_cast<float>(t - std::floor(t / core_->duration) * core_->duration);
}

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return includeLoops ? core_->FullDuration() : core_->duration;
}

int Tween::CompletedLoops() const {
    if (!core_) return 0;
    // At the end the count comes from the settings, as the division below could round down to one
    // loop too few or divide by a zero duration.
    if (!core_->IsEndless() && core_->time >= static_cast<double>(core_->FullDuration()))
        return core_->loops < 1 ? 1 : core_->loops;
    if (core_->duration <= 0) return 0;
    return static_cast<int>(std::floor(core_->time / core_->duration));
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Controllable("SetDelay") && !core_->started) core_->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (Controllable("SetLoops")) {
        core_->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (Controllable("SetSpeedBased") && !core_->started) core_->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Allowed inside a sequence, since an offset changes the end value and not the laid-out time.
    if (core_ && !core_->started) core_->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaledTime = unscaledTime;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (core_) core_->target.Set(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // A killed tween has dropped its callbacks; storing a new one could bring back a cycle through
    // a captured handle.
    if (core_ && !core_->killed) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_ && !core_->killed) core_->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (core_ && !core_->killed) core_->onKill = std::move(callback);
    return *this;
}

Wait Tween::AsWait() const {
    // The lambda holds its own reference to the core, so the wait works after the handle is gone.
    // Both flags are tested because a nested tween completes without being killed.
    return WaitUntil([core = core_] { return !core || core->killed || core->complete; });
}

} // namespace engine
