/*
 * Lays tweens and callbacks out on one timeline and plays them as a single tween. The handle's
 * building calls work out a start time and pass it to the core, which checks the item, stores it
 * and stretches the duration to cover it. During play the base class calls Render with a loop and
 * a position; Render turns these into playhead moves, and Move seeks the nested tweens and fires
 * the callbacks passed on the way. playLoop_ and playPos_ remember where the last move ended, so
 * the next one continues from there.
 */
#include "engine/tween/Sequence.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

SequenceCore::SequenceCore() {
    ease = Ease::Linear;
}

SequenceCore::~SequenceCore() {
    Release();
}

// Building stops once the sequence is locked: a parent has already measured a nested sequence's
// length, and during play Move holds references into items_ that a growing vector would
// invalidate.
bool SequenceCore::Accepts(const char* what) const {
    if (killed) {
        Debug::LogWarningFormat("sequence {} refused: the sequence was killed", what);
        return false;
    }
    if (IsLocked()) {
        Debug::LogErrorFormat("sequence {} refused: the sequence is playing or nested", what);
        return false;
    }
    return true;
}

bool SequenceCore::Add(float atTime, const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts("Append")) return false;
    // All checks run before anything is changed, so a refused tween is left as it was.
    const char* problem = nullptr;
    if (!tween)
        problem = "an empty handle";
    else if (tween.get() == this)
        problem = "the sequence itself";
    else if (tween->nested)
        problem = "a tween already in a sequence";
    else if (tween->killed)
        problem = "a killed tween";
    else if (tween->started || tween->delayElapsed > 0)
        problem = "a tween that is already playing";
    if (problem) {
        Debug::LogErrorFormat("sequence refused {}", problem);
        return false;
    }
    // The timeline is laid out now, so every nested duration has to be known and finite.
    if (tween->IsEndless()) {
        Debug::LogWarning("endless loops inside a sequence play once");
        tween->loops = 1;
    }
    if (tween->speedBased) {
        Debug::LogWarning("speed-based tweens inside a sequence use the speed as seconds");
        tween->speedBased = false;
    }
    if (atTime < 0) atTime = 0;
    tween->nested = true;
    items_.push_back({atTime, tween, {}});
    // Kept without the tween's delay, so a joined tween shares this start and then applies its own
    // delay.
    lastStart_ = atTime;
    // A tween put at 1 with a delay of 0.5 and two loops of 2 seconds ends at 5.5. The duration
    // only grows, so inserting something that ends earlier leaves it alone.
    const float end = atTime + tween->delay + tween->FullDuration();
    if (end > duration) duration = end;
    return true;
}

bool SequenceCore::AddCallback(float atTime, std::function<void()> callback) {
    if (!Accepts("callback") || !callback) return false;
    if (atTime < 0) atTime = 0;
    items_.push_back({atTime, nullptr, std::move(callback)});
    // A callback past the end extends the timeline; otherwise the playhead would not reach it.
    if (atTime > duration) duration = atTime;
    return true;
}

bool SequenceCore::AddInterval(float seconds) {
    if (!Accepts("interval")) return false;
    // The gap is not an item, just extra duration, which moves the start of whatever is appended
    // next.
    if (seconds > 0) duration += seconds;
    return true;
}

// A std::exception is logged here, so one failing callback does not keep the later items of the
// same move from playing.
void SequenceCore::Call(Item& item) {
    try {
        item.callback();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("sequence callback failed: {}", e.what());
    }
}

// With Restart loops of 2 seconds, going from 1.9 in loop 0 to 0.1 in loop 1 plays 1.9 to 2,
// rewinds the items, then plays -1 to 0.1.
void SequenceCore::Render(int loop, float pos) {
    // Linear playheads skip the divide so callbacks fire on the frame their time is reached.
    const float target = ease == Ease::Linear ? (IsBackward(loop) ? duration - pos : pos)
                                              : duration * Progress(loop, pos);
    // Loops skipped over in one frame still play to their end, so every callback fires and a
    // restart rewinds from where the previous loop left the values.
    while (playLoop_ < loop) {
        const float end = IsBackward(playLoop_) ? 0.0f : duration;
        Move(playPos_, end);
        if (killed) return;
        ++playLoop_;
        if (loopType == LoopType::Yoyo) {
            playPos_ = end;
        } else {
            RewindItems();
            playPos_ = -1;
        }
    }
    Move(playPos_, target);
    playPos_ = target;
}

void SequenceCore::Move(float from, float to) {
    // Callback ranges leave out `from` and include `to` in both directions, so a callback exactly
    // at the turning point of a Yoyo loop fires once there, not twice.
    if (to > from) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (item.callback) {
                if (from < item.start && item.start <= to) Call(item);
            } else {
                TweenCore& t = *item.tween;
                const float start = item.start + t.delay;
                if (t.killed || to < start) continue;
                const float full = t.FullDuration();
                const float local = to - start < full ? to - start : full;
                // A tween already at its clamped time is skipped, so a finished one does not run
                // onUpdate every frame. Testing `started` as well lets a zero-length tween through
                // the first time, when its local time is already 0.
                if (t.started && t.time == local) continue;
                t.Seek(local, true);
            }
            if (killed) return;
        }
    } else if (to < from) {
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (item.callback) {
                if (to <= item.start && item.start < from) Call(item);
            } else {
                TweenCore& t = *item.tween;
                // A tween the playhead has not reached has no start value to go back to.
                if (t.killed || !t.started) continue;
                const float full = t.FullDuration();
                float local = to - (item.start + t.delay);
                local = local < 0 ? 0 : (local > full ? full : local);
                if (t.time == local) continue;
                t.Seek(local, false);
            }
            if (killed) return;
        }
    }
}

void SequenceCore::RewindItems() {
    // Backwards, so when several tweens drive one value the earliest start value wins.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
}

void SequenceCore::Rewind() {
    if (!started || killed) return;
    time = 0;
    complete = false;
    RewindItems();
    playLoop_ = 0;
    // Back before the start, so callbacks at 0 fire again on the next pass.
    playPos_ = -1;
}

void SequenceCore::Release() {
    for (Item& item : items_) {
        if (!item.tween) continue;
        // Nested tweens die without running their callbacks, and a nested sequence releases its
        // own items in turn. A second call finds an empty list and does nothing.
        if (!item.tween->killed) item.tween->KillSilently();
        item.tween->Release();
    }
    items_.clear();
}

// ---- handle ------------------------------------------------------------------------------

Sequence& Sequence::Append(const Tween& tween) {
    // An empty handle has no state and ignores the call, as in the builders below.
    if (SequenceCore* s = State()) s->Add(s->duration, tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (SequenceCore* s = State()) s->Add(s->LastStart(), tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (SequenceCore* s = State()) s->Add(atTime, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = State()) s->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* s = State()) s->AddCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (SequenceCore* s = State()) s->AddCallback(atTime, std::move(callback));
    return *this;
}

Sequence CreateSequence() {
    auto core = std::make_shared<SequenceCore>();
    TweenSystem::Current().Add(core);
    return Sequence(std::move(core));
}

} // namespace engine
