// One frame of the tween system with many tweens running, against a budget of 1 ms.
#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace {

constexpr int kTweens = 10000;

// Long tweens with endless yoyo loops so every measured frame plays all of them.
void BM_TweenFrameFloats(benchmark::State& state) {
    engine::World world;
    engine::ScopedWorld scope(world);
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        engine::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.Step(0.016f);
    for (auto _ : state) world.Step(0.016f);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
    marlowick_bench::TimeAtMost(state, 1000);
}
BENCHMARK(BM_TweenFrameFloats)->Unit(benchmark::kMicrosecond);

void BM_TweenFrameMoves(benchmark::State& state) {
    engine::World world;
    engine::ScopedWorld scope(world);
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject* go = world.CreateObject("crate");
        engine::TweenMove(go->transform(), engine::Vector3(1, 2, 3), 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.Step(0.016f);
    for (auto _ : state) world.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * kTweens);
    marlowick_bench::TimeAtMost(state, 1000);
}
BENCHMARK(BM_TweenFrameMoves)->Unit(benchmark::kMicrosecond);

} // namespace
