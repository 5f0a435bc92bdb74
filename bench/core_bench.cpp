// Frame costs of the object model: the Update pass over 10,000 objects and a frame of 10,000
// objects with sleeping routines, each at most 0.5 ms (3 % of a 60 Hz frame).
#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include "engine/core/World.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
};

class Sleeper : public engine::Behaviour {
public:
    engine::Routine Sleep() {
        for (;;) co_await engine::WaitForSeconds(1000.0);
    }
};

void UpdatePass10k(benchmark::State& state) {
    engine::World world;
    engine::ScopedWorld scope(world);
    for (int i = 0; i < 10000; ++i) world.CreateObject("spinner")->AddComponent<Spinner>();
    world.Step(0.016f);
    for (auto _ : state) world.Step(0.016f);
    state.SetLabel("10,000 objects, one updating component each");
    marlowick_bench::TimeAtMost(state, 0.5);
}
BENCHMARK(UpdatePass10k)->Unit(benchmark::kMillisecond);

void TimerRoutines10k(benchmark::State& state) {
    engine::World world;
    engine::ScopedWorld scope(world);
    for (int i = 0; i < 10000; ++i) {
        auto* s = world.CreateObject("sleeper")->AddComponent<Sleeper>();
        s->StartCoroutine(s->Sleep());
    }
    world.Step(0.016f);
    for (auto _ : state) world.Step(0.016f);
    state.SetLabel("10,000 routines waiting on timers");
    marlowick_bench::TimeAtMost(state, 0.5);
}
BENCHMARK(TimerRoutines10k)->Unit(benchmark::kMillisecond);

} // namespace
