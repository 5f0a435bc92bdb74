#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Accumulated frame times are sums of binary fractions; a wait of 0.1 s at a 0.02 s
// step must end on the fifth frame, not the sixth.
constexpr double TimeTolerance = 1e-6;

// Orders a heap so that its top is the sleeper due first.
constexpr auto LaterFirst = [](const auto& a, const auto& b) { return a.due > b.due; };
} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Debug::LogError("routine stopped by an unknown exception");
    }
    if (entry) entry->stopped = true;
}

void SuspendOn(RoutineEntry& entry, Wait&& wait) {
    entry.wait = std::move(wait);
}

namespace detail {

std::coroutine_handle<> ChildAwaiter::await_suspend(Routine::Handle parent) {
    Routine::Handle c = child.Peek();
    RoutineEntry* entry = parent.promise().entry;
    c.promise().entry = entry;
    c.promise().parent = parent;
    entry->leaf = c;
    return c;
}

std::coroutine_handle<> FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* entry = h.promise().entry;
    const Routine::Handle parent = h.promise().parent;
    if (parent && !entry->stopped) {
        entry->leaf = parent;
        return parent;
    }
    if (!parent) entry->finished = true;
    return std::noop_coroutine();
}

} // namespace detail

RoutineRunner::~RoutineRunner() {
    StopAll();
}

Coroutine RoutineRunner::Start(const void* owner, const void* ownerObject, Routine routine) {
    if (routine.IsEmpty()) return {};
    auto entry = std::make_shared<RoutineEntry>();
    entry->id = ++nextId_;
    entry->owner = owner;
    entry->ownerObject = ownerObject;
    entry->root = routine.Release();
    entry->leaf = entry->root;
    entry->root.promise().entry = entry.get();
    entries_.push_back(entry);
    Resume(entry);
    return Coroutine(entry);
}

void RoutineRunner::Resume(const EntryPtr& entry) {
    entry->running = true;
    entry->leaf.resume();
    entry->running = false;
    if (entry->finished || entry->stopped) {
        Stop(*entry);
        return;
    }
    entry->waitFrame = clock_.frame;
    const Wait::Kind kind = entry->wait.kind;
    entry->waitStart = kind == Wait::Kind::Realtime      ? clock_.realtime
                       : kind == Wait::Kind::FixedUpdate ? double(clock_.fixedStep)
                                                         : clock_.time;
    Enqueue(entry);
}

bool RoutineRunner::IsReady(const RoutineEntry& e, Phase phase) const {
    const Wait& w = e.wait;
    switch (w.kind) {
    case Wait::Kind::EndOfFrame:
        return phase == Phase::EndOfFrame;
    case Wait::Kind::FixedUpdate:
        return phase == Phase::Fixed && double(clock_.fixedStep) > e.waitStart;
    default:
        break;
    }
    if (phase != Phase::Update || clock_.frame <= e.waitFrame) return false;
    switch (w.kind) {
    case Wait::Kind::NextFrame:
        return true;
    case Wait::Kind::Seconds:
        return clock_.time - e.waitStart + TimeTolerance >= w.seconds;
    case Wait::Kind::Realtime:
        return clock_.realtime - e.waitStart + TimeTolerance >= w.seconds;
    case Wait::Kind::Until:
        return !w.ready || w.ready();
    default:
        return false;
    }
}

void RoutineRunner::Enqueue(const EntryPtr& entry) {
    switch (entry->wait.kind) {
    case Wait::Kind::Seconds:
        return Push(scaled_, entry);
    case Wait::Kind::Realtime:
        return Push(realtime_, entry);
    case Wait::Kind::EndOfFrame:
        return polled_[std::size_t(Phase::EndOfFrame)].push_back(entry);
    case Wait::Kind::FixedUpdate:
        return polled_[std::size_t(Phase::Fixed)].push_back(entry);
    default:
        return polled_[std::size_t(Phase::Update)].push_back(entry);
    }
}

void RoutineRunner::Push(TimerQueue& queue, const EntryPtr& entry) {
    const double due = entry->waitStart + entry->wait.seconds;
    // A wait of NaN seconds never ends; as a key it would break the heap's order.
    queue.push_back({std::isnan(due) ? std::numeric_limits<double>::infinity() : due, entry});
    std::push_heap(queue.begin(), queue.end(), LaterFirst);
    entry->inTimerQueue = true;
}

// Takes every sleeper that may be due now. The queue's key only narrows the search: the
// wait's own test decides, and a sleeper it finds not ready goes back.
void RoutineRunner::TakeDue(TimerQueue& queue, double now, std::vector<EntryPtr>& batch) {
    while (!queue.empty() && queue.front().due - now <= 2 * TimeTolerance) {
        std::pop_heap(queue.begin(), queue.end(), LaterFirst);
        EntryPtr entry = std::move(queue.back().entry);
        queue.pop_back();
        entry->inTimerQueue = false;
        if (!entry->root) {
            --staleSleepers_;
            continue;
        }
        batch.push_back(std::move(entry));
    }
}

void RoutineRunner::Tick(Phase phase) {
    ++ticking_;
    // Routines started or suspended during this pass wait for the next one: their waits are
    // fresh, and they land in the queues, not in this batch.
    std::vector<EntryPtr> batch;
    batch.swap(polled_[std::size_t(phase)]);
    if (phase == Phase::Update) {
        TakeDue(scaled_, clock_.time, batch);
        TakeDue(realtime_, clock_.realtime, batch);
    }
    std::sort(batch.begin(), batch.end(),
              [](const EntryPtr& a, const EntryPtr& b) { return a->id < b->id; });
    for (const EntryPtr& entry : batch) {
        if (!entry->root) continue;
        // Checked only now: a routine resumed before it in this pass may have made it ready.
        if (entry->running || !IsReady(*entry, phase))
            Enqueue(entry);
        else
            Resume(entry);
    }
    // Keep the buffer for the next pass when nothing took its place.
    batch.clear();
    if (polled_[std::size_t(phase)].empty()) polled_[std::size_t(phase)].swap(batch);
    --ticking_;
    Compact();
}

void RoutineRunner::Stop(RoutineEntry& entry) {
    entry.stopped = entry.stopped || !entry.finished;
    if (entry.running || !entry.root)
        return; // a routine that stops itself is torn down when it next suspends
    Routine::Handle root = std::exchange(entry.root, {});
    entry.leaf = {};
    entry.wait = {};
    if (entry.inTimerQueue) ++staleSleepers_;
    ++deadEntries_;
    root.destroy(); // nested routines are owned by their parents' frames
}

void RoutineRunner::Stop(const Coroutine& coroutine) {
    if (coroutine.Entry()) Stop(*coroutine.Entry());
}

void RoutineRunner::StopAllOwnedBy(const void* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->owner == owner) Stop(*entries_[i]);
    Compact();
}

void RoutineRunner::StopAllOnObject(const void* ownerObject) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->ownerObject == ownerObject) Stop(*entries_[i]);
    Compact();
}

void RoutineRunner::StopAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) Stop(*entries_[i]);
    Compact();
}

// Ended routines are swept out in bulk, once they are a fair share of the list, so a pass
// never walks every routine just to find none ended.
void RoutineRunner::Compact() {
    if (ticking_ > 0) return;
    if (staleSleepers_ * 2 > scaled_.size() + realtime_.size()) DropStaleSleepers();
    if (deadEntries_ == 0 || deadEntries_ * 8 < entries_.size()) return;
    std::erase_if(entries_, [](const EntryPtr& e) { return !e->root && !e->running; });
    deadEntries_ = 0;
}

// A routine stopped long before its time would otherwise sit in its queue until then.
void RoutineRunner::DropStaleSleepers() {
    for (TimerQueue* queue : {&scaled_, &realtime_}) {
        std::erase_if(*queue, [](const Sleeper& s) {
            if (s.entry->root) return false;
            s.entry->inTimerQueue = false;
            return true;
        });
        std::make_heap(queue->begin(), queue->end(), LaterFirst);
    }
    staleSleepers_ = 0;
}

std::size_t RoutineRunner::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return e->root != nullptr; });
}

std::size_t RoutineRunner::CountOwnedBy(const void* owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [owner](const auto& e) { return e->root && e->owner == owner; });
}

} // namespace engine
