// engine/tween/Sequence.h
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// The state of a sequence: tweens and callbacks laid out on one timeline, played as one
// tween. Nested tweens read their start values when the playhead first reaches them.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();
    ~SequenceCore() override;

    // False (and logged) when the tween cannot go in: already playing, already nested,
    // killed, this sequence itself, or this sequence has started playing.
    bool Add(float atTime, const std::shared_ptr<TweenCore>& tween);
    bool AddCallback(float atTime, std::function<void()> callback);
    bool AddInterval(float seconds);
    float LastStart() const { return lastStart_; }
    bool IsLocked() const { return started || delayElapsed > 0 || nested; }

    void Rewind() override;
    void Release() override;

protected:
    void Render(int loop, float pos) override;

private:
    struct Item { // a nested tween or a callback
        float start = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    bool Accepts(const char* what) const;
    // Plays the timeline of one loop from `from` to `to` in either direction.
    void Move(float from, float to);
    void RewindItems();
    void Call(Item& item);

    std::vector<Item> items_; // insertion order: forward play visits them in this order
    float lastStart_ = 0;
    int playLoop_ = 0;
    float playPos_ = -1; // before the start, so callbacks at 0 fire on the first frame
};

// A tween made of tweens. Appended tweens are owned by the sequence, which plays them; its
// loops replay the whole timeline (Incremental counts as Restart here). Unlike a tween, its
// playhead is linear unless SetEase is called, so callbacks fire at the times they were put.
// Build it right after CreateSequence: nothing can be added once it has started playing.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At the start of the last tween appended or inserted, so both play together.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    SequenceCore* State() const { return static_cast<SequenceCore*>(core_.get()); }
};

// A new empty sequence in the current world's tween system.
Sequence CreateSequence();

} // namespace engine
