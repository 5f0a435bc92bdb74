// What sleeping routines cost the scheduler: one frame's three passes (fixed step, update, end
// of frame) over routines that all wait on timers far off. They must cost nothing until due:
// at most 0.02 ms a frame, whatever their number.
#include <benchmark/benchmark.h>

#include "BenchTarget.h"
#include "engine/core/RoutineRunner.h"

namespace {

engine::Routine SleepLong() {
    for (;;) co_await engine::WaitForSeconds(1000.0);
}

engine::Routine SleepLongRealtime() {
    for (;;) co_await engine::WaitForSecondsRealtime(1000.0);
}

void SleepingRoutines(benchmark::State& state) {
    engine::RoutineClock clock;
    engine::RoutineRunner runner(clock);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        runner.Start(nullptr, nullptr, i % 4 == 0 ? SleepLongRealtime() : SleepLong());
    for (auto _ : state) {
        ++clock.frame;
        ++clock.fixedStep;
        clock.time += 0.016;
        clock.realtime += 0.016;
        runner.Tick(engine::RoutineRunner::Phase::Fixed);
        runner.Tick(engine::RoutineRunner::Phase::Update);
        runner.Tick(engine::RoutineRunner::Phase::EndOfFrame);
    }
    marlowick_bench::TimeAtMost(state, 0.02);
    state.SetLabel("one frame of sleeping routines");
}
BENCHMARK(SleepingRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
