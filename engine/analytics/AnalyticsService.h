// engine/analytics/AnalyticsService.h
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class MainThreadDispatcher;

// What the dependency check can answer; only Available lets analytics start.
enum class DependencyStatus : std::int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// An analytics service as the game sees it: a dependency check whose answer comes on the
// main thread, a collection switch, a session timeout and named events with at most one
// string parameter.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Attach(MainThreadDispatcher& dispatcher) = 0;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutDuration(std::int64_t seconds) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) = 0;
};

// No service: the check never answers Available, so nothing is ever logged.
class NullAnalytics final : public AnalyticsService {
public:
    void Attach(MainThreadDispatcher&) override {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        if (done) done(DependencyStatus::UnavailableOther);
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetSessionTimeoutDuration(std::int64_t) override {}
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::string&, const std::string&) override {}
};

} // namespace engine
