// bench/BenchClock.h
#pragma once

#include <ctime>

namespace marlowick_bench {

// The CPU time this thread has used, in microseconds. Figures that compare runs of one bench
// (a cost per byte or per agent across sizes) take it instead of the wall clock: on a shared
// machine the wall clock also counts the time other programs held the core.
inline double ThreadMicros() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

} // namespace marlowick_bench
