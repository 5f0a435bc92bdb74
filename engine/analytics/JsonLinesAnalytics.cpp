/*
 * Appends analytics events to a local file as lines of JSON. Attach has to come before the
 * dependency check, because the check tries the file on the worker thread and sends its answer
 * back through the dispatcher. The check also settles the file's path, so events are dropped until
 * it has been started and collection is enabled. Events are written on the caller's thread, not on
 * the worker.
 */
#include "engine/analytics/JsonLinesAnalytics.h"

#include <chrono>
#include <fstream>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadDispatcher.h"

namespace engine {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path folder) : folder_(std::move(folder)) {}

void JsonLinesAnalytics::Attach(MainThreadDispatcher& dispatcher) {
    dispatcher_ = &dispatcher;
}

void JsonLinesAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    const std::filesystem::path folder =
        folder_.empty() ? std::filesystem::path(Application::persistentDataPath()) : folder_;
    file_ = folder / FileName;
    // The path is captured by value, so the worker doesn't read file_ while another check may be
    // setting it.
    worker_.Post([this, file = file_, done = std::move(done)] {
        // Append mode creates a missing file and leaves existing lines alone, so the test costs no
        // data.
        const DependencyStatus status = std::ofstream(file, std::ios::app)
                                            ? DependencyStatus::Available
                                            : DependencyStatus::UnavailablePermission;
        if (MainThreadDispatcher* main = dispatcher_.load(); main && done)
            main->Enqueue([done, status] { done(status); });
    });
}

std::string JsonLinesAnalytics::UtcNow() {
    const auto now = std::chrono::system_clock::now();
    // The remainder keeps only the part below a second: 5123 ms gives 123, and 7 ms is printed as
    // 007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z",
                       fmt::gmtime(std::chrono::system_clock::to_time_t(now)), millis);
}

void JsonLinesAnalytics::LogEvent(const std::string& name) {
    Append(name, {});
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
    Append(name, {{parameter, value}});
}

void JsonLinesAnalytics::Append(const std::string& name,
                                const std::map<std::string, std::string>& parameters) {
    if (!enabled_ || file_.empty()) return;
    const nlohmann::json line = {{"name", name}, {"parameters", parameters}, {"time", UtcNow()}};
    std::ofstream out(file_, std::ios::app);
    out << line.dump() << '\n';
    if (!out) Debug::LogWarningFormat("analytics: {} could not be written", file_.string());
}

} // namespace engine
