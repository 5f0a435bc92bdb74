// engine/analytics/JsonLinesAnalytics.h
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/WorkerThread.h"

namespace engine {

// Analytics kept on the device: each event is one JSON line, {"name", "parameters", "time"}
// with the time in UTC, appended to analytics.jsonl in the data folder. The dependency check
// runs on the service's thread and passes when that file can be appended to.
class JsonLinesAnalytics final : public AnalyticsService {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // Empty: the game's data folder, read when the check starts.
    explicit JsonLinesAnalytics(std::filesystem::path folder = {});

    void Attach(MainThreadDispatcher& dispatcher) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void SetSessionTimeoutDuration(std::int64_t seconds) override { sessionTimeout_ = seconds; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter,
                  const std::string& value) override;

    std::int64_t sessionTimeoutSeconds() const { return sessionTimeout_; }
    const std::filesystem::path& file() const { return file_; }

    // "2026-12-26T22:40:05.123Z"
    static std::string UtcNow();

private:
    void Append(const std::string& name, const std::map<std::string, std::string>& parameters);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::atomic<MainThreadDispatcher*> dispatcher_{nullptr};
    bool enabled_ = false;
    std::int64_t sessionTimeout_ = 1800;
    WorkerThread worker_; // last: stops before the rest goes
};

} // namespace engine
