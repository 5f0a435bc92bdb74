// bench/BenchTarget.h
#pragma once

#include <string>

#include <benchmark/benchmark.h>

// Every bench states what it must reach beside its figure. The run ends with a table of each
// bench's figure (the best of its repetitions), its target and whether the figure holds it
// (BenchMain.cpp). The target travels with the bench's own counters, so a bench needs nothing
// but one of these calls.
namespace marlowick_bench {

// The counters the table reads: "target" is the bound, "figure" the value when it is not the
// time per iteration, "at_least" marks a bound from below.
inline constexpr const char* TargetCounter = "target";
inline constexpr const char* FigureCounter = "figure";
inline constexpr const char* AtLeastCounter = "at_least";

// The figure is the time per iteration, in the bench's time unit.
inline void TimeAtMost(benchmark::State& state, double limit) {
    state.counters[TargetCounter] = limit;
}

// The figure is a value the bench computes (a ratio, a cost per item).
inline void FigureAtMost(benchmark::State& state, double figure, double limit) {
    state.counters[FigureCounter] = figure;
    state.counters[TargetCounter] = limit;
}

inline void FigureAtLeast(benchmark::State& state, double figure, double limit) {
    FigureAtMost(state, figure, limit);
    state.counters[AtLeastCounter] = 1;
}

// A bench with a second bounded figure (a worst frame beside a mean) names it; the table shows
// it in a row of its own, "<bench> <label>". The counters are "figure:<label>" and
// "target:<label>".
inline constexpr const char* LabelSeparator = ":";

inline void AlsoFigureAtMost(benchmark::State& state, const std::string& label, double figure,
                             double limit) {
    state.counters[FigureCounter + std::string(LabelSeparator) + label] = figure;
    state.counters[TargetCounter + std::string(LabelSeparator) + label] = limit;
}

} // namespace marlowick_bench
