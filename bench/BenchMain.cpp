// The benchmark binary's entry: the usual console output, then one table of every bench's
// figure against its target.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "BenchRun.h"
#include "BenchTarget.h"

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// One line of the final table, keyed by name and updated across repetitions. The figure means
// nothing while repetitions is 0, and the target is set only when hasTarget is true.
struct Row {
    std::string name;
    std::string unit;
    double figure = 0;
    int repetitions = 0;
    bool hasTarget = false;
    bool atLeast = false;
    double target = 0;
    bool failed = false;
    std::string error;
};

// Returns null for a missing counter, which callers use as a yes or no answer. The pointer refers
// into the run's own map and is valid only as long as that run.
const benchmark::Counter* Find(const Run& run, const char* name) {
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? nullptr : &it->second;
}

// The figure of one repetition: the bench's own value, else its time per iteration.
double FigureOf(const Run& run) {
    if (const benchmark::Counter* figure = Find(run, marlowick_bench::FigureCounter))
        return figure->value;
    // This time is already expressed in the bench's own time unit, so it compares directly with a
    // limit given in that unit.
    return run.GetAdjustedRealTime();
}

// Prints as the console reporter does and keeps, per bench, the best repetition: on a
// loaded machine the fastest run is the one least disturbed by others.
class TargetReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Only real iteration runs are kept. Aggregates such as a mean or median would otherwise
        // compete with the repetitions for the best figure.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) Keep(run);
    }

    void PrintTable() const {
        // Five is the length of the heading "bench", so the column never gets narrower than its
        // title.
        std::size_t width = 5;
        for (const Row& row : rows_) width = std::max(width, row.name.size());
        std::string table = fmt::format("\n{:<{}}  {:>14}  {:>16}  {}\n", "bench", width, "figure",
                                        "target", "holds");
        int missed = 0;
        for (const Row& row : rows_) {
            table += Line(row, width);
            // A row that failed in one repetition but got a target in another counts as a miss.
            // One that never produced a figure has no target and stays out of both totals.
            if (row.hasTarget && !Holds(row)) ++missed;
        }
        table += fmt::format("{} of {} benches with a target miss it\n", missed, Targeted());
        std::fputs(table.c_str(), stdout);
    }

private:
    void Keep(const Run& run) {
        const std::string name = run.run_name.str();
        if (run.error_occurred) {
            Row& row = RowNamed(name);
            // Nothing clears this flag, so a single failing repetition marks the bench as not run
            // even if the others succeed.
            row.failed = true;
            row.error = run.error_message;
            return;
        }
        const bool ownFigure = Find(run, marlowick_bench::FigureCounter) != nullptr;
        KeepFigure(RowNamed(name), FigureOf(run), Find(run, marlowick_bench::TargetCounter),
                   Find(run, marlowick_bench::AtLeastCounter) != nullptr,
                   ownFigure ? "" : benchmark::GetTimeUnitString(run.time_unit));
        const std::string prefix =
            marlowick_bench::TargetCounter + std::string(marlowick_bench::LabelSeparator);
        for (const auto& [key, target] : run.counters) {
            // Matches only keys that begin with "target:", so the plain "target" handled above is
            // skipped. For example, "target:worst" gives the label "worst", is paired with
            // "figure:worst" and fills the row "<bench> worst".
            if (key.rfind(prefix, 0) != 0) continue;
            const std::string label = key.substr(prefix.size());
            const std::string figureKey = marlowick_bench::FigureCounter +
                                          std::string(marlowick_bench::LabelSeparator) + label;
            // A labelled target without its figure adds no row. Labelled bounds are always upper
            // ones, hence the fixed false.
            if (const benchmark::Counter* figure = Find(run, figureKey.c_str()))
                KeepFigure(RowNamed(name + " " + label), figure->value, &target, false, "");
        }
    }

    // Finds the row or appends it, so the table keeps the order in which benches first reported.
    // The reference is valid only until the next append, which may move the vector's storage.
    Row& RowNamed(const std::string& name) {
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.name == name; });
        if (it != rows_.end()) return *it;
        Row row;
        row.name = name;
        return *rows_.insert(rows_.end(), std::move(row));
    }

    static void KeepFigure(Row& row, double figure, const benchmark::Counter* target, bool atLeast,
                           const std::string& unit) {
        row.unit = unit;
        row.hasTarget = target != nullptr;
        row.atLeast = atLeast;
        if (target) row.target = target->value;
        // The first repetition is taken as it is, because the initial 0 would beat any time. After
        // that the lower figure wins, or the higher one for an at-least bound: 3.0, 2.5, 2.8 keeps
        // 2.5 as a time and 3.0 as a lower bound.
        if (row.repetitions++ == 0 || (atLeast ? figure > row.figure : figure < row.figure))
            row.figure = figure;
    }

    static bool Holds(const Row& row) {
        // Both bounds are inclusive, so a figure equal to its target holds.
        return !row.failed && (row.atLeast ? row.figure >= row.target : row.figure <= row.target);
    }

    static std::string Line(const Row& row, std::size_t width) {
        if (row.failed)
            return fmt::format("{:<{}}  {:>14}  {:>16}  {}\n", row.name, width, "-", "-",
                               "not run: " + row.error);
        const std::string figure = fmt::format("{:.4g} {}", row.figure, row.unit);
        if (!row.hasTarget)
            return fmt::format("{:<{}}  {:>14}  {:>16}  {}\n", row.name, width, figure, "none",
                               "-");
        const std::string target =
            fmt::format("{} {:.4g} {}", row.atLeast ? ">=" : "<=", row.target, row.unit);
        return fmt::format("{:<{}}  {:>14}  {:>16}  {}\n", row.name, width, figure, target,
                           Holds(row) ? "yes" : "NO");
    }

    int Targeted() const {
        return int(
            std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.hasTarget; }));
    }

    std::vector<Row> rows_;
};

} // namespace

int main(int argc, char** argv) {
    // This must come before Initialize, so that the library never sees the repetitions flag and
    // runs each bench once per pass.
    const int repetitions = marlowick_bench::TakeRepetitions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter;
    // The same reporter serves every pass, which lets its rows gather the best figure across them.
    // The table is therefore printed only after the last pass.
    marlowick_bench::RunRepetitions(reporter, repetitions);
    reporter.PrintTable();
    benchmark::Shutdown();
    // A missed target shows only in the table; the exit code stays 0.
    return 0;
}
