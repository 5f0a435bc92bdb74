#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Accumulated frame times are sums of binary fractions; a wait of 0.1 s at a 0.02 s
// step must end on the fifth frame, not the sixth.
constexpr double TimeTolerance = 1e-6;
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

void RoutineRunner::Resume(const std::shared_ptr<RoutineEntry>& entry) {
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

void RoutineRunner::Tick(Phase phase) {
    ++ticking_;
    // Routines started during this pass wait for the next one: their waits are fresh.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<RoutineEntry> entry = entries_[i];
        if (!entry->root || entry->running || !IsReady(*entry, phase)) continue;
        Resume(entry);
    }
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

void RoutineRunner::Compact() {
    if (ticking_ > 0) return;
    std::erase_if(entries_,
                  [](const std::shared_ptr<RoutineEntry>& e) { return !e->root && !e->running; });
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
