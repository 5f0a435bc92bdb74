// The bench binary's repetitions: a bench that skips in its first repetition only must not
// take the run down, and every repetition reaches the reporter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BenchRun.h"

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// Stands in for the console reporter and keeps each run's name and error flag at the same index,
// so the test can compare them in order.
class Collector final : public benchmark::BenchmarkReporter {
public:
    // Returning true lets the benchmarks go on; false would stop them.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            names.push_back(run.run_name.str());
            errors.push_back(run.error_occurred);
            aggregates += run.run_type == Run::RT_Aggregate ? 1 : 0;
        }
    }
    std::vector<std::string> names;
    std::vector<bool> errors;
    int aggregates = 0;
};

TEST(BenchRun, TheRepetitionsFlagIsTakenOutOfTheArguments) {
    struct Case {
        std::vector<std::string> args;
        int repetitions;
        std::vector<std::string> left;
    } cases[] = {
        {{"bench"}, 1, {"bench"}},
        {{"bench", "--benchmark_repetitions=3", "--benchmark_filter=X"},
         3,
         {"bench", "--benchmark_filter=X"}},
        {{"bench", "--benchmark_repetitions=0"}, 1, {"bench"}},
        {{"bench", "--benchmark_repetitions=junk", "--v=1"}, 1, {"bench", "--v=1"}},
    };
    // A missing flag, 0 and unreadable text all give one repetition, and the flag is removed even
    // when its value is unusable.
    for (Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "none");
        std::vector<char*> argv;
        // The pointers refer into the strings of c.args, which must stay unchanged while argv is
        // in use.
        for (std::string& a : c.args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = int(c.args.size());
        EXPECT_EQ(marlowick_bench::TakeRepetitions(argc, argv.data()), c.repetitions);
        EXPECT_EQ(std::vector<std::string>(argv.data(), argv.data() + argc), c.left);
        // The null terminator has to move with the count: with three arguments and one removed,
        // argv[2] must be null.
        EXPECT_EQ(argv[std::size_t(argc)], nullptr);
    }
}

// Lives outside the bench function so that it counts across repetitions.
int calls = 0;

void SkipsTheFirstTime(benchmark::State& state) {
    const bool first = calls++ == 0;
    for (auto _ : state) benchmark::DoNotOptimize(calls);
    if (first) state.SkipWithError("not ready yet");
}

TEST(BenchRun, ABenchSkippedInItsFirstRepetitionOnlyIsReportedEachTime) {
    // One fixed iteration makes each repetition a single call, so calls matches the repetition
    // number; it also adds the "/iterations:1" seen in the names.
    benchmark::RegisterBenchmark("SkipsTheFirstTime", SkipsTheFirstTime)->Iterations(1);
    std::string filter = "--benchmark_filter=SkipsTheFirstTime";
    std::string name = "bench_run_tests";
    char* argv[] = {name.data(), filter.data(), nullptr};
    int argc = 2;
    benchmark::Initialize(&argc, argv);
    Collector reporter;
    marlowick_bench::RunRepetitions(reporter, 3);
    EXPECT_EQ(reporter.names, std::vector<std::string>(3, "SkipsTheFirstTime/iterations:1"));
    EXPECT_EQ(reporter.errors, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(reporter.aggregates, 0) << "no mean taken from a skipped run";
}

} // namespace
