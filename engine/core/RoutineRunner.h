// engine/core/RoutineRunner.h
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// The clock the scheduler measures waits against.
struct RoutineClock {
    double time = 0;        // scaled game time
    double realtime = 0;    // unscaled time since start-up
    std::int64_t frame = 0; // frame counter
    std::int64_t fixedStep = 0;
};

// Keeps every started routine in start order and resumes each when its wait is over. A pass
// looks only at the routines that can be due in its phase: timed waits sit in a queue by due
// time, so a routine that sleeps costs nothing until its time comes. The routines a pass
// resumes still go in start order.
class RoutineRunner final {
public:
    enum class Phase { Fixed, Update, EndOfFrame };

    explicit RoutineRunner(const RoutineClock& clock) : clock_(clock) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait.
    Coroutine Start(const void* owner, const void* ownerObject, Routine routine);

    void Tick(Phase phase);

    void Stop(const Coroutine& coroutine);
    void StopAllOwnedBy(const void* owner);
    void StopAllOnObject(const void* ownerObject);
    void StopAll();

    std::size_t Count() const;
    std::size_t CountOwnedBy(const void* owner) const;

private:
    using EntryPtr = std::shared_ptr<RoutineEntry>;
    // A routine waiting on a clock, by the time its wait ends.
    struct Sleeper {
        double due;
        EntryPtr entry;
    };
    // A heap of sleepers, the earliest due on top.
    using TimerQueue = std::vector<Sleeper>;

    void Resume(const EntryPtr& entry);
    void Stop(RoutineEntry& entry);
    bool IsReady(const RoutineEntry& entry, Phase phase) const;
    void Enqueue(const EntryPtr& entry);
    void Push(TimerQueue& queue, const EntryPtr& entry);
    void TakeDue(TimerQueue& queue, double now, std::vector<EntryPtr>& batch);
    void Compact();
    void DropStaleSleepers();

    const RoutineClock& clock_;
    std::vector<EntryPtr> entries_;               // start order: what Stop and Count walk
    std::array<std::vector<EntryPtr>, 3> polled_; // by phase: waits checked at every pass
    TimerQueue scaled_;                           // WaitForSeconds
    TimerQueue realtime_;                         // WaitForSecondsRealtime
    std::size_t staleSleepers_ = 0;               // stopped while in a timer queue
    std::size_t deadEntries_ = 0;                 // stopped, still in entries_
    std::uint64_t nextId_ = 0;
    int ticking_ = 0;
};

} // namespace engine
