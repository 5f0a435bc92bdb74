// engine/tween/TweenCore.h
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,     // every loop starts again from the start value
    Yoyo,        // odd loops play backwards
    Incremental, // every loop adds the change once more
};

// A weak reference that also answers "is this object, or the game object owning it?", so
// killing by a game object reaches the tweens of its transform.
struct TweenTarget {
    const Object* object = nullptr;
    const Object* owner = nullptr; // the game object of a component target
    std::shared_ptr<const ObjectTracker> tracker;

    void Set(const Object& target);
    bool IsSet() const { return tracker != nullptr; }
    bool IsAlive() const { return !tracker || tracker->object != nullptr; }
    bool Matches(const Object& other) const {
        return tracker && tracker->object && (object == &other || owner == &other);
    }
};

// The state of one tween, shared by its handles and the system (or the sequence) that plays
// it. Playback time is kept as one number, seconds since the delay ended across all loops;
// the value is re-derived from it every frame, so nothing drifts however long it loops.
class TweenCore {
public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- settings; the handle's setters write these ----
    float duration = 0; // one loop in seconds; units per second while speedBased and not started
    float delay = 0;
    Ease ease = Ease::Unset; // the system's default ease when added
    int loops = 1;           // -1: endless
    LoopType loopType = LoopType::Restart;
    bool speedBased = false;
    bool relative = false;
    bool unscaledTime = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;
    TweenTarget target; // what KillTweensOf matches
    TweenTarget guard;  // what the setter writes into; the tween dies with it

    // ---- state ----
    float delayElapsed = 0;
    double time = 0;      // double: endless idle loops run for hours without the step rounding away
    bool started = false; // start value read
    bool playing = true;
    bool complete = false;
    bool killed = false;
    bool nested = false; // owned and played by a sequence
    std::int64_t createdFrame = 0;

    bool IsActive() const { return !killed && !complete; }
    bool IsAlive() const { return guard.IsAlive() && target.IsAlive(); }
    bool IsEndless() const { return loops < 0; }
    // Every loop together; infinity when endless.
    float FullDuration() const;

    // A frame for a top-level tween: delay, start, time, callbacks, completion.
    void Advance(float dt);
    // A sequence moving this nested tween to `t`; OnComplete fires when `forward` reaches the end.
    void Seek(float t, bool forward);
    // Back to the start value of the first loop, no callbacks (a restarting sequence).
    virtual void Rewind();

    // Jumps to the end (the end of the current loop when endless), then OnComplete and OnKill.
    void Complete();
    void Kill(bool completeFirst);
    // The target is gone: no callback may run, nothing may be touched.
    void KillSilently();
    // Drops getters, setters and nested tweens once the owner has let go of a dead tween. Not
    // done at the kill itself, which may happen from inside the setter.
    virtual void Release() {}

protected:
    // Reads the start value and resolves relative and speed-based settings. False when the
    // tween cannot run (it is then killed silently).
    virtual bool Startup() { return true; }
    // Shows loop `loop` at `pos` seconds into it (0..duration).
    virtual void Render(int loop, float pos) = 0;

    // Eased progress of a loop position, reversed for the backward loops of a yoyo.
    float Progress(int loop, float pos) const;
    bool IsBackward(int loop) const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }

    bool EnsureStarted();
    // Renders the time, true when it is at (or past) the end of the last loop.
    bool Goto(double t);

private:
    void Finish();
    void Invoke(std::function<void()>& callback);
    void DropCallbacks();
};

} // namespace engine
