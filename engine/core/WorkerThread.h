// engine/core/WorkerThread.h
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// One background thread that runs posted jobs in the order they fall due. The device
// services (ads, consent, analytics) answer from it, as their phone counterparts answer
// from threads of their own. Jobs still waiting when it is destroyed are dropped.
class WorkerThread final {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(std::function<void()> job, double delaySeconds = 0);
    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        std::uint64_t order = 0;
        std::function<void()> run;
    };

    void Run();
    bool TakeDue(std::unique_lock<std::mutex>& lock, std::function<void()>& out);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    std::uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
