/*
 * Holds the life cycle shared by all tweens: delay, start, looping, completion and kill. Advance
 * moves a tween by frame time, while Seek lets a sequence put it at a given time; both start it if
 * needed and use Goto to turn the time into a loop and position for Render. Render and callbacks
 * can kill the tween, so `killed` is tested again after them.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

void TweenTarget::Set(const Object& target) {
    object = &target;
    // For a component the game object is stored as well, so the tween can be matched by either.
    const auto* component = dynamic_cast<const Component*>(&target);
    owner = component ? static_cast<const Object*>(&component->gameObject()) : nullptr;
    tracker = target.Tracker();
}

float TweenCore::FullDuration() const {
    if (IsEndless()) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(loops < 1 ? 1 : loops);
}

float TweenCore::Progress(int loop, float pos) const {
    float p = duration > 0 ? pos / duration : 1.0f;
    // Flipped before easing, so a backward loop retraces the curve: a quarter of the way in
    // evaluates at 0.75.
    if (IsBackward(loop)) p = 1.0f - p;
    return Evaluate(ease, p);
}

bool TweenCore::EnsureStarted() {
    if (started) return true;
    started = true;
    if (!Startup()) {
        KillSilently();
        return false;
    }
    return true;
}

bool TweenCore::Goto(double t) {
    if (IsEndless()) {
        if (duration <= 0) {
            Render(0, 0);
            return false;
        }
        const int loop = static_cast<int>(std::floor(t / duration));
        Render(loop, static_cast<float>(t - static_cast<double>(loop) * duration));
        return false;
    }
    const int count = loops < 1 ? 1 : loops;
    // The end belongs to the last loop: three loops of 2 seconds at time 6 render loop 2 at 2, not
    // loop 3 at 0. A zero duration also ends here, before the division below.
    if (t >= static_cast<double>(FullDuration())) {
        Render(count - 1, duration);
        return true;
    }
    int loop = static_cast<int>(t / duration);
    if (loop > count - 1) loop = count - 1;
    Render(loop, static_cast<float>(t - static_cast<double>(loop) * duration));
    return false;
}

void TweenCore::Advance(float dt) {
    if (killed) return;
    if (!IsAlive()) {
        KillSilently();
        return;
    }
    if (!playing) return;
    if (!started) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // With a delay of 0.5 and 0.53 elapsed, 0.03 is played.
        dt = delayElapsed - delay; // the part of this frame past the delay already plays
        if (!EnsureStarted()) return;
    }
    time += dt;
    const bool atEnd = Goto(time);
    if (killed) return;
    Invoke(onUpdate);
    if (killed) return;
    if (atEnd) Finish();
}

void TweenCore::Seek(float t, bool forward) {
    if (killed) return;
    if (!IsAlive()) {
        KillSilently();
        return;
    }
    if (!EnsureStarted()) return;
    time = t;
    const bool atEnd = Goto(t);
    if (killed) return;
    Invoke(onUpdate);
    if (killed) return;
    // Unlike Finish, this leaves the tween alive, so the sequence can play it again in its next
    // loop. onComplete runs once per forward pass.
    if (!atEnd) {
        complete = false;
    } else if (forward && !complete) {
        complete = true;
        Invoke(onComplete);
    }
}

void TweenCore::Rewind() {
    if (!started || killed) return;
    if (!IsAlive()) {
        KillSilently();
        return;
    }
    // `started` stays set, so the start value read the first time is kept.
    time = 0;
    complete = false;
    Goto(0);
}

void TweenCore::Complete() {
    if (killed) return;
    if (!IsAlive()) {
        KillSilently();
        return;
    }
    if (!EnsureStarted()) return;
    if (IsEndless()) {
        // An endless tween stops at the end of its current loop: at time 5 with loops of 2
        // seconds, that is 6.
        const int loop = duration > 0 ? static_cast<int>(std::floor(time / duration)) : 0;
        time = static_cast<double>(loop + 1) * duration;
        Render(loop, duration);
    } else {
        time = FullDuration();
        Goto(time);
    }
    if (killed) return;
    Finish();
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst && !complete) {
        Complete(); // kills once complete
        return;
    }
    // Set before the callback, so a Kill from inside onKill returns at once.
    killed = true;
    Invoke(onKill);
    DropCallbacks();
}

void TweenCore::KillSilently() {
    killed = true;
    DropCallbacks();
}

void TweenCore::Finish() {
    complete = true;
    Invoke(onComplete);
    // If onComplete killed the tween, Kill has already run onKill.
    if (!killed) {
        killed = true;
        Invoke(onKill);
    }
    DropCallbacks();
}

void TweenCore::Invoke(std::function<void()>& callback) {
    if (!callback) return;
    // Run a moved-out copy: the callback may replace itself or kill this tween, which drops
    // the stored one, without destroying the closure that is running.
    std::function<void()> running = std::move(callback);
    callback = nullptr;
    try {
        running();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("tween callback failed: {}", e.what());
    }
    // Put back only if the callback neither replaced itself nor killed the tween.
    if (!callback && !killed) callback = std::move(running);
}

void TweenCore::DropCallbacks() {
    // Callbacks often capture the tween's own handle; dropping them breaks that cycle.
    onComplete = nullptr;
    onUpdate = nullptr;
    onKill = nullptr;
}

} // namespace engine
