// bench/BenchRun.h
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <benchmark/benchmark.h>

namespace marlowick_bench {

// Takes --benchmark_repetitions=N out of the arguments and returns N (1 if absent).
//
// The benchmark library's own repetitions crash it now and then: when a bench's first
// repetition skips with an error (a store that never reached its customer cap, a peer that
// did not answer) and two later ones do not, it takes the mean and median from the skipped
// run, whose list of statistics it never set. So the repetitions are run here instead, one
// whole pass over the benches each, and the library sees one run per bench.
inline int TakeRepetitions(int& argc, char** argv) {
    constexpr std::string_view flag = "--benchmark_repetitions=";
    int repetitions = 1, kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(flag))
            repetitions = std::max(1, std::atoi(argv[i] + flag.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return repetitions;
}

inline void RunRepetitions(benchmark::BenchmarkReporter& reporter, int repetitions) {
    for (int i = 0; i < repetitions; ++i) benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace marlowick_bench
