// Navigation costs in a 40 m x 40 m store with 200 pieces of furniture: a full runtime
// rebuild (what placing a shelf costs, at most 50 ms), a frame of 50 customers walking (at
// most 0.25 ms) and how a frame's cost per agent holds from 50 to 400 agents (within 1.5x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "BenchClock.h"
#include "BenchTarget.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"

namespace {

using namespace engine;

struct Lcg {
    std::uint32_t state;
    float Next() { // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Ten rows of twenty pieces at a 2 m x 4 m pitch: shelves, tables and round pillars of
// mixed sizes, a third of them turned a little, with aisles between the rows.
struct Store {
    World world;
    ScopedWorld scope{world};
    NavMeshSurface* surface = nullptr;

    Store() {
        GameObject* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
        Lcg random{12345};
        for (int i = 0; i < 200; ++i) {
            GameObject* piece = world.CreateObject("Furniture");
            const float height = random.Range(0.8f, 2.4f);
            piece->transform().SetPosition(
                {-19.0f + (i % 20) * 2.0f, height * 0.5f, -18.0f + (i / 20) * 4.0f});
            if (random.Next() < 0.3f)
                piece->transform().SetEulerAngles({0, random.Range(-30, 30), 0});
            if (i % 10 == 9) {
                auto* pillar = piece->AddComponent<CapsuleCollider>();
                pillar->radius = 0.3f;
                pillar->height = height;
            } else {
                piece->AddComponent<BoxCollider>()->size = {random.Range(1.0f, 1.6f), height,
                                                            random.Range(0.5f, 1.0f)};
            }
        }
        surface = world.CreateObject("Nav")->AddComponent<NavMeshSurface>();
        surface->buildOnStart = false;
    }

    Vector3 RandomSpot(Lcg& random) const {
        NavMeshHit hit;
        for (;;) {
            const Vector3 p(random.Range(-19.5f, 19.5f), 0, random.Range(-19.5f, 19.5f));
            if (NavigationSystem::Of(const_cast<World&>(world)).SamplePosition(p, 1.0f, hit))
                return hit.position;
        }
    }
};

void NavRebuild40mStore200Obstacles(benchmark::State& state) {
    Store store;
    for (auto _ : state) benchmark::DoNotOptimize(store.surface->BuildNavMesh());
    const NavBuildReport& r = store.surface->data()->report();
    state.counters["tiles"] = r.tiles;
    state.counters["polygons"] = r.polygons;
    state.SetLabel("gather + build, all hardware threads");
    marlowick_bench::TimeAtMost(state, 50);
}
BENCHMARK(NavRebuild40mStore200Obstacles)->Unit(benchmark::kMillisecond);

// The same build on one thread, for comparison with slower machines.
void NavRebuild40mStoreOneThread(benchmark::State& state) {
    Store store;
    const NavGatherFilter filter;
    for (auto _ : state) {
        const NavBuildInput input = GatherNavGeometry(store.world, filter);
        benchmark::DoNotOptimize(BuildNavMeshData(input, store.surface->settings(), nullptr, 1));
    }
    marlowick_bench::TimeAtMost(state, 150);
}
BENCHMARK(NavRebuild40mStoreOneThread)->Unit(benchmark::kMillisecond);

struct Crowd {
    Store& store;
    Lcg random{777};
    std::vector<NavMeshAgent*> agents;

    Crowd(Store& s, int count) : store(s) {
        for (int i = 0; i < count; ++i) {
            GameObject* go = store.world.CreateObject("Customer");
            go->transform().SetPosition(store.RandomSpot(random));
            agents.push_back(go->AddComponent<NavMeshAgent>());
            agents.back()->SetDestination(store.RandomSpot(random));
        }
        store.world.Step(0.02f);
    }

    // One frame; an agent that arrived is sent on at once. Returns the searches started.
    int Frame() {
        store.world.Step(0.02f);
        int searches = 0;
        for (NavMeshAgent* a : agents) {
            if (!a->pathPending() && !a->hasPath()) {
                a->SetDestination(store.RandomSpot(random));
                ++searches;
            }
        }
        return searches;
    }
};

// One frame (0.02 s) of 50 agents walking between random spots; an agent that arrives
// is sent on at once, so every frame also pays for the odd path search.
void NavFrame50Agents(benchmark::State& state) {
    Store store;
    store.surface->BuildNavMesh();
    Crowd crowd(store, 50);
    std::int64_t searches = 0;
    for (auto _ : state) searches += crowd.Frame();
    state.counters["searches/frame"] =
        benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kAvgIterations);
    state.SetLabel("50 agents, one 0.02 s frame");
    marlowick_bench::TimeAtMost(state, 250);
}
BENCHMARK(NavFrame50Agents)->Unit(benchmark::kMicrosecond);

// The fastest of five runs of 100 frames, in microseconds of CPU time per frame.
double FrameMicros(Crowd& crowd) {
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const double start = marlowick_bench::ThreadMicros();
        for (int i = 0; i < 100; ++i) crowd.Frame();
        best = std::min(best, (marlowick_bench::ThreadMicros() - start) / 100);
    }
    return best;
}

// What navigation adds to a frame per agent, for crowds of 50 to 400: the frame with the crowd
// less the same store's frame without one. The figure is the dearest crowd's cost per agent
// over the cheapest's.
void NavCostPerAgentSpread(benchmark::State& state) {
    double cheapest = 1e300, dearest = 0;
    for (auto _ : state) {
        for (const int count : {50, 100, 200, 400}) {
            Store store;
            store.surface->BuildNavMesh();
            Crowd empty(store, 0);
            const double bare = FrameMicros(empty);
            Crowd crowd(store, count);
            for (int i = 0; i < 50; ++i) crowd.Frame();
            const double perAgent = (FrameMicros(crowd) - bare) / count;
            state.counters["us/agent " + std::to_string(count)] = perAgent;
            cheapest = std::min(cheapest, perAgent);
            dearest = std::max(dearest, perAgent);
        }
    }
    marlowick_bench::FigureAtMost(state, dearest / cheapest, 1.5);
    state.SetLabel("dearest over cheapest navigation cost per agent, 50 to 400 agents");
}
BENCHMARK(NavCostPerAgentSpread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
