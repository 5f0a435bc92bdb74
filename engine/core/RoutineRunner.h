// engine/core/RoutineRunner.h
#pragma once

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

// Keeps every started routine in start order and resumes each when its wait is over.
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
    void Resume(const std::shared_ptr<RoutineEntry>& entry);
    void Stop(RoutineEntry& entry);
    bool IsReady(const RoutineEntry& entry, Phase phase) const;
    void Compact();

    const RoutineClock& clock_;
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    std::uint64_t nextId_ = 0;
    int ticking_ = 0;
};

} // namespace engine
