// engine/analytics/RecordingAnalytics.h
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/analytics/AnalyticsService.h"

namespace engine {

// Analytics for tests: the check waits for the test's answer, and events are kept in order
// as "name" or "name ID=value".
class RecordingAnalytics final : public AnalyticsService {
public:
    void Attach(MainThreadDispatcher&) override {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        check = std::move(done);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    void SetSessionTimeoutDuration(std::int64_t seconds) override { sessionTimeout = seconds; }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void LogEvent(const std::string& name, const std::string& parameter,
                  const std::string& value) override {
        events.push_back(name + " " + parameter + "=" + value);
    }

    void Answer(DependencyStatus status) {
        if (auto done = std::exchange(check, nullptr)) done(status);
    }

    std::function<void(DependencyStatus)> check;
    bool collecting = false;
    std::int64_t sessionTimeout = -1;
    std::vector<std::string> events;
};

} // namespace engine
