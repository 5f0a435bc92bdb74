// Frame costs of the object model: the Update pass and timer routines.
#include <benchmark/benchmark.h>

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
}
BENCHMARK(TimerRoutines10k)->Unit(benchmark::kMillisecond);

} // namespace
