// engine/core/MainThreadDispatcher.h
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Callbacks that arrive on other threads (ad rewards, consent answers, web requests)
// are queued here and run on the main thread once per frame, in arrival order.
class MainThreadDispatcher final {
public:
    void Enqueue(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
    }

    // Runs what was queued before the call; actions queued meanwhile wait a frame.
    void Drain() {
        std::vector<std::function<void()>> ready;
        {
            std::lock_guard lock(mutex_);
            ready.swap(queue_);
        }
        for (auto& action : ready) action();
    }

    std::size_t Pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace engine
