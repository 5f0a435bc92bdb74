/*
 * Runs posted jobs one at a time on a background thread. Post stores each job with its due time,
 * and Run keeps asking TakeDue for the earliest one that is due. The mutex guards the list, the
 * order counter and the stop flag, and both Post and the destructor wake the thread after changing
 * them.
 */
#include "engine/core/WorkerThread.h"

#include <algorithm>

namespace engine {

WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::Post(std::function<void()> job, double delaySeconds) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(delaySeconds, 0.0)));
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({Clock::now() + delay, nextOrder_++, std::move(job)});
    }
    wake_.notify_all();
}

// The earliest job (ties in posting order) once it is due; false when stopping.
bool WorkerThread::TakeDue(std::unique_lock<std::mutex>& lock, std::function<void()>& out) {
    for (;;) {
        if (stopping_) return false;
        const auto first = std::min_element(jobs_.begin(), jobs_.end(), [](auto& a, auto& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (first == jobs_.end()) {
            wake_.wait(lock);
        } else if (first->due <= Clock::now()) {
            out = std::move(first->run);
            jobs_.erase(first);
            return true;
        } else {
            // A Post or a stop ends this wait early, and the loop then looks for the earliest job
            // again.
            wake_.wait_until(lock, first->due);
        }
    }
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    std::function<void()> job;
    while (TakeDue(lock, job)) {
        // Unlocked, so the job may Post without deadlock.
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}

} // namespace engine
