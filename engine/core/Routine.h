// engine/core/Routine.h
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineEntry;

// What a suspended routine waits for. Every wait set in frame F is first checked in
// frame F + 1, except EndOfFrame, which resumes at the end of frame F.
struct Wait {
    enum class Kind : std::uint8_t { NextFrame, EndOfFrame, FixedUpdate, Seconds, Realtime, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0;          // for Seconds and Realtime: how long, measured from the suspension
    std::function<bool()> ready; // for Until
};

inline Wait NextFrame() {
    return {Wait::Kind::NextFrame, 0, {}};
}
inline Wait WaitForEndOfFrame() {
    return {Wait::Kind::EndOfFrame, 0, {}};
}
inline Wait WaitForFixedUpdate() {
    return {Wait::Kind::FixedUpdate, 0, {}};
}
inline Wait WaitForSeconds(double seconds) {
    return {Wait::Kind::Seconds, seconds, {}};
}
inline Wait WaitForSecondsRealtime(double seconds) {
    return {Wait::Kind::Realtime, seconds, {}};
}
// g++ 12 destroys a temporary lambda written inside a co_await expression twice: a
// predicate that owns something (a shared_ptr, a Handle) must be built as a named Wait
// first (`auto ready = WaitUntil(...); co_await ready;`). Capturing `this`, references or
// plain values is safe.
inline Wait WaitUntil(std::function<bool()> predicate) {
    return {Wait::Kind::Until, 0, std::move(predicate)};
}
inline Wait WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

// Anything that can tell when it is done can be awaited: tweens, scene loads, web requests.
template <class T>
concept AwaitableAsWait = requires(const T& t) {
    { t.AsWait() } -> std::same_as<Wait>;
};

// A resumable routine: a C++20 coroutine the owning component's scheduler resumes
// once per frame. `co_await` a Wait, an awaitable, or another Routine (which then
// runs nested, to its end, as part of this one). A default-constructed Routine is
// empty: a Start() that never waits may simply `return {};`.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsEmpty() const { return !handle_; }
    Handle Peek() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct Routine::promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept;
    void return_void() {}
    void unhandled_exception();

    auto await_transform(Wait wait);
    template <AwaitableAsWait T>
    auto await_transform(const T& awaitable) {
        return await_transform(awaitable.AsWait());
    }
    auto await_transform(Routine&& child);
};

// The scheduler's record of one started routine: the outermost coroutine, the one
// currently suspended (the innermost nested routine) and what it waits for.
struct RoutineEntry {
    std::uint64_t id = 0;
    const void* owner = nullptr;       // the Behaviour that started it
    const void* ownerObject = nullptr; // its GameObject
    Routine::Handle root;
    Routine::Handle leaf;
    Wait wait;
    double waitStart = 0;
    std::int64_t waitFrame = 0;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    bool inTimerQueue = false; // the scheduler's: sits in a queue by due time
};

// Suspends the current routine on a wait; the scheduler stamps the time and frame.
void SuspendOn(RoutineEntry& entry, Wait&& wait);

namespace detail {

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SuspendOn(*h.promise().entry, std::move(wait)); }
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.IsEmpty(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

} // namespace detail

inline auto Routine::promise_type::final_suspend() noexcept {
    return detail::FinalAwaiter{};
}
inline auto Routine::promise_type::await_transform(Wait wait) {
    return detail::WaitAwaiter{std::move(wait)};
}
inline auto Routine::promise_type::await_transform(Routine&& child) {
    return detail::ChildAwaiter{std::move(child)};
}

// The handle StartCoroutine returns. It names one started routine and tells whether
// it still runs; awaiting it waits until that routine has ended.
class Coroutine {
public:
    Coroutine() = default;
    Coroutine(std::shared_ptr<RoutineEntry> entry) : entry_(std::move(entry)) {}

    bool IsRunning() const { return entry_ && !entry_->finished && !entry_->stopped; }
    explicit operator bool() const { return entry_ != nullptr; }
    bool operator==(const Coroutine& other) const { return entry_ == other.entry_; }
    Wait AsWait() const {
        return WaitUntil([e = entry_] { return !e || e->finished || e->stopped; });
    }
    const std::shared_ptr<RoutineEntry>& Entry() const { return entry_; }

private:
    std::shared_ptr<RoutineEntry> entry_;
};

} // namespace engine
