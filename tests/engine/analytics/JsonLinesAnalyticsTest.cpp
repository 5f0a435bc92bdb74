// On-device analytics: the dependency check and the JSON lines it appends.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/platform/TestHarness.h"
#include "support/TempDir.h"

namespace {

using namespace engine;

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    // The folder reference below is bound to this member, so this one must be declared first. The
    // harness comes last and is destroyed first, so its world is gone before the temporary folder.
    const testsupport::TempDir dir;
    const std::filesystem::path& folder = dir.Path();

    // The check's answer, which comes on the main thread through the dispatcher.
    DependencyStatus Check(JsonLinesAnalytics& service) {
        std::optional<DependencyStatus> status;
        std::thread::id answeredOn;
        service.CheckAndFixDependencies([&](DependencyStatus s) {
            status = s;
            answeredOn = std::this_thread::get_id();
        });
        for (int i = 0; i < 500 && !status; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness.Step();
        }
        // Without an answer this id is still the default one, which matches no running thread, so
        // a timeout fails here even in the test that expects the check to report a fault.
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
        return status.value_or(DependencyStatus::UnavailableOther);
    }

    // A line that is not whole JSON makes the parser throw, which fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / JsonLinesAnalytics::FileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TestHarness harness;
};

TEST_F(JsonLinesAnalyticsTest, EventsAreAppendedAsLinesWithNameParametersAndUtcTime) {
    auto owned = std::make_unique<JsonLinesAnalytics>(folder);
    JsonLinesAnalytics& service = *owned;
    AnalyticsSystem::Of(harness.world).SetService(std::move(owned));
    ASSERT_EQ(Check(service), DependencyStatus::Available);
    // Sent before collection is switched on, so it must leave no line: three events are logged and
    // two are expected.
    service.LogEvent("dropped: collection is still off");
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("first_open");
    service.LogEvent("level_start", "ID", "3");
    // Read back with the service still alive and no frame stepped, so an event must be in the file
    // once LogEvent returns.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first_open");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    EXPECT_EQ(lines[1]["name"], "level_start");
    EXPECT_EQ(lines[1]["parameters"], (nlohmann::json{{"ID", "3"}}));
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    EXPECT_TRUE(std::regex_match(lines[1]["time"].get<std::string>(), utc)) << lines[1]["time"];
}

TEST_F(JsonLinesAnalyticsTest, AFolderThatCannotBeWrittenFailsTheCheck) {
    // Neither of the two folders exists under the temporary one, so there is nowhere to put the
    // file.
    auto owned = std::make_unique<JsonLinesAnalytics>(folder / "missing" / "deeper");
    JsonLinesAnalytics& service = *owned;
    AnalyticsSystem::Of(harness.world).SetService(std::move(owned));
    EXPECT_NE(Check(service), DependencyStatus::Available);
}

} // namespace
