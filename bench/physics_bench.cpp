// Query costs: 1,000 raycasts against 500 box colliders (a store's worth of shelving), with
// every query first checking the scene for moved transforms, as game code gets it (at most
// 0.5 ms with some of the boxes moved in the frame), and in a batch that syncs once.
#include <benchmark/benchmark.h>

#include "BenchTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kBoxes = 500;
constexpr int kRays = 1000;

// A 25 x 20 grid of shelf boxes 2 m apart, a few turned, some nested under aisle objects.
std::vector<Transform*> BuildShelves(World& world) {
    std::vector<Transform*> shelves;
    GameObject* aisle = nullptr;
    for (int i = 0; i < kBoxes; ++i) {
        if (i % 25 == 0) {
            aisle = world.CreateObject("aisle");
            aisle->transform().SetPosition({0, 0, float(i / 25) * 2.0f});
        }
        GameObject* box = world.CreateObject("shelf");
        box->transform().SetParent(&aisle->transform());
        box->transform().SetLocalPosition({float(i % 25) * 2.0f, 1.0f, 0.0f});
        box->transform().SetLocalRotation(Quaternion::Euler(0, float(i % 7) * 10.0f, 0));
        box->AddComponent<BoxCollider>()->size = {1.2f, 2.0f, 0.6f};
        shelves.push_back(&box->transform());
    }
    return shelves;
}

struct Ray {
    Vector3 origin, direction;
};

std::vector<Ray> MakeRays() {
    std::vector<Ray> rays;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kRays; ++i) {
        // From eye height somewhere in the store, mostly along the floor.
        const Vector3 origin(next() * 50.0f, 1.6f, next() * 40.0f);
        const float yaw = next() * 2.0f * Mathf::PI;
        rays.push_back({origin, Vector3(std::cos(yaw), next() * 0.4f - 0.2f, std::sin(yaw))});
    }
    return rays;
}

// Each iteration is a frame: 20 of the boxes move a little, then the rays go out.
void Raycasts(benchmark::State& state, bool syncEachQuery) {
    World world;
    ScopedWorld scope(world);
    const std::vector<Transform*> shelves = BuildShelves(world);
    std::vector<Transform*> moving;
    for (std::size_t i = 0; i < shelves.size(); i += 25) moving.push_back(shelves[i]);
    world.Step(0.02f);
    const std::vector<Ray> rays = MakeRays();
    PhysicsWorld& physics = PhysicsWorld::Current();
    int hits = 0;
    float sway = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Step(0.02f);
        state.ResumeTiming();
        sway = sway > 0 ? -0.01f : 0.01f;
        for (Transform* t : moving) t->SetLocalPosition(t->localPosition() + Vector3(sway, 0, 0));
        physics.settings().autoSyncTransforms = syncEachQuery;
        if (!syncEachQuery) Physics::SyncTransforms();
        hits = 0;
        for (const Ray& ray : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(ray.origin, ray.direction, hit, 30.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    physics.settings().autoSyncTransforms = true;
    state.counters["hits"] = hits;
    state.SetLabel("1,000 rays, 500 boxes, 20 moved in the frame");
    marlowick_bench::TimeAtMost(state, 0.5);
}

void Raycast1000Synced(benchmark::State& state) {
    Raycasts(state, true);
}
void Raycast1000Batch(benchmark::State& state) {
    Raycasts(state, false);
}
BENCHMARK(Raycast1000Synced)->Unit(benchmark::kMillisecond);
BENCHMARK(Raycast1000Batch)->Unit(benchmark::kMillisecond);

} // namespace
