// Frame cost of a scene of 2,000 meshes: the CPU side (culling, sorting, batching) on its
// own, and whole frames at 1280x720 in a real window when a display is available
// (DISPLAY set, e.g. under xvfb-run; Mesa's llvmpipe renders in software there). The CPU side
// must take at most 2 ms, a whole frame at most a 60 Hz frame's 16.7 ms.
#include <benchmark/benchmark.h>

#include "BenchTarget.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;

// A store-sized crowd: 2,000 shapes on a 50 x 40 grid in front of the camera, in
// `materialCount` materials (0: every renderer its own instance, the worst case).
struct BenchScene {
    World world;
    ScopedWorld scope{world};
    std::vector<std::unique_ptr<Material>> materials;
    Camera* camera = nullptr;

    explicit BenchScene(int materialCount) {
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Camera>();
        eye->transform().SetPosition({0, 12, -22});
        eye->transform().LookAt({0, 0, 12});
        auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->transform().SetEulerAngles({50, -30, 0});
        for (int i = 0; i < materialCount; ++i) {
            materials.push_back(std::make_unique<Material>());
            materials.back()->SetColor({0.2f + 0.04f * i, 0.5f, 0.9f - 0.04f * i, 1});
        }
        const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Cube,
                                        PrimitiveType::Cylinder, PrimitiveType::Sphere,
                                        PrimitiveType::Capsule};
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = GameObject::Create("Item");
            go->transform().SetPosition({(i % 50) * 0.8f - 20, 0.3f, (i / 50) * 0.8f});
            go->transform().SetLocalScale(Vector3::one * 0.5f);
            go->AddComponent<MeshFilter>()->SetPrimitive(shapes[i % 5]);
            auto* r = go->AddComponent<MeshRenderer>();
            if (materialCount > 0)
                r->SetSharedMaterial(materials[std::size_t(i % materialCount)].get());
            else
                r->material()->SetColor({float(i % 7) / 7, 0.5f, float(i % 11) / 11, 1});
        }
    }
};

void BM_RenderPlan2000(benchmark::State& state) {
    BenchScene scene(int(state.range(0)));
    RenderSystem& system = RenderSystem::Of(scene.world);
    std::size_t items = 0;
    for (auto _ : state) {
        FramePlan plan = system.BuildPlan(*scene.camera);
        items = plan.opaque.size();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["items"] = double(items);
    marlowick_bench::TimeAtMost(state, 2);
}
BENCHMARK(BM_RenderPlan2000)->Arg(20)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RenderFrame2000(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run to measure whole frames");
        return;
    }
    BenchScene scene(int(state.range(0)));
    SdlPlatform::Settings settings;
    settings.capFrameRate = false;
    SdlPlatform platform(settings);
    AppOptions options;
    if (!platform.Open(options, scene.world)) {
        state.SkipWithError("the window could not be opened");
        return;
    }
    for (int warm = 0; warm < 3; ++warm) {
        platform.PumpEvents(scene.world);
        scene.world.Step(1.0f / 60);
        platform.Present(scene.world);
    }
    for (auto _ : state) {
        platform.PumpEvents(scene.world);
        scene.world.Step(1.0f / 60);
        platform.Present(scene.world);
        glFinish(); // count the software rasteriser's work, not just the queueing
    }
    state.counters["drawCalls"] = double(platform.renderer()->stats().drawCalls);
    state.counters["instances"] = double(platform.renderer()->stats().instances);
    marlowick_bench::TimeAtMost(state, 16.7);
    platform.Close();
}
BENCHMARK(BM_RenderFrame2000)->Arg(20)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
