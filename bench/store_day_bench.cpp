// bench/store_day_bench.cpp
#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include <chrono>

#include "tests/game/Store/StoreScene.h"

using namespace storetest;

namespace {

// One store day headless at 60 frames a second and time scale 1: from the opening hour to
// closing with the spawner running, the summary, the night skipped to the next morning and
// half a minute of the new day. The average frame must stay under 1 ms.
void BM_StoreDay(benchmark::State& state) {
    double frameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StoreSetup setup;
        setup.frameTime = 1.0f / 60.0f;
        setup.startHour = 8;
        StoreScene scene(setup);
        state.ResumeTiming();

        const auto begin = std::chrono::steady_clock::now();
        int frames = 0;
        while (!scene.summary->IsShown() && frames < 60 * 60 * 13) {
            scene.h.Step();
            ++frames;
        }
        scene.summary->Continue(true);
        for (int i = 0; i < 30 * 60; ++i, ++frames) scene.h.Step();
        const auto end = std::chrono::steady_clock::now();

        if (scene.store->IsTodayEnded() || scene.Minute() / 60 != 8) {
            state.SkipWithError("the night skip did not start a new day");
            break;
        }
        frameMs = std::chrono::duration<double, std::milli>(end - begin).count() / frames;
        state.counters["frames"] = frames;
        state.counters["frame_ms"] = frameMs;
    }
    marlowick_bench::FigureAtMost(state, frameMs, 1.0);
}
BENCHMARK(BM_StoreDay)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
