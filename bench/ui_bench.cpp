// bench/ui_bench.cpp
// The widget layer's logic per frame on the shipped store's HUD with an order screen of 300
// rows open over it: pointer routing, layout, scroll views and button tints. Nothing
// changing must cost at most 0.1 ms a frame, one row's price changing each frame at most
// 1 ms. The draw lists the window then draws are timed beside it: kept between frames, they
// must cost at most 0.02 ms a frame when nothing changes; a build from scratch, as every
// frame once paid, is timed for comparison. A whole frame of the shipped store with nothing
// changing spends at most 5 % of its time in the layout.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/StoreFixture.h"

#include "BenchTarget.h"

using namespace engine;

namespace {

constexpr int Rows = 300;
constexpr int Frames = 1000;

GameObject* Widget(const char* name, Transform& parent) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    go->AddComponent<RectTransform>();
    return go;
}

Label* Text(const char* name, Transform& parent, std::string text, float flexible) {
    GameObject* go = Widget(name, parent);
    Label* label = go->AddComponent<Label>();
    label->SetText(std::move(text));
    label->SetFontSize(24);
    label->SetWordWrap(false);
    if (flexible > 0) go->AddComponent<LayoutElement>()->flexibleWidth = flexible;
    return label;
}

// One listing: icon, name, category, price, pack size and an add button, in a row.
Label* AddRow(Transform& content, int i) {
    GameObject* row = Widget("Row", content);
    row->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.1f));
    auto* line = row->AddComponent<HorizontalLayoutGroup>();
    line->padding = {8, 8, 4, 4};
    line->spacing = 8;
    line->childForceExpandWidth = false;
    line->childAlignment = TextAnchor::MiddleLeft;
    GameObject* icon = Widget("Icon", row->transform());
    icon->AddComponent<Image>();
    auto* size = icon->AddComponent<LayoutElement>();
    size->preferredWidth = size->preferredHeight = 48;
    Text("Name", row->transform(), fmt::format("Product {}", i), 1);
    Text("Category", row->transform(), "Dairy", 0);
    Label* price = Text("Price", row->transform(), fmt::format("${}.99", i), 0);
    Text("Pack", row->transform(), "x12", 0);
    GameObject* add = Widget("Add", row->transform());
    add->AddComponent<Image>();
    add->AddComponent<Button>();
    auto* button = add->AddComponent<LayoutElement>();
    button->preferredWidth = 120;
    button->preferredHeight = 48;
    Text("Label", add->transform(), "Add", 0)->rectTransform()->Stretch();
    return price;
}

// A scroll view over most of the HUD, as the computer's order screen stands.
std::vector<Label*> OpenOrderScreen(Transform& hud) {
    GameObject* screen = Widget("OrderScreen", hud);
    screen->AddComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 0.9f));
    auto* rt = screen->GetComponent<RectTransform>();
    rt->SetAnchorMin({0.1f, 0.1f});
    rt->SetAnchorMax({0.9f, 0.9f});
    rt->SetSizeDelta(Vector2::zero);
    screen->AddComponent<RectMask>();
    GameObject* content = Widget("Content", screen->transform());
    auto* crt = content->GetComponent<RectTransform>();
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta(Vector2::zero);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 4;
    column->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto* scroll = screen->AddComponent<ScrollRect>();
    scroll->content = Handle<RectTransform>(crt);
    scroll->horizontal = false;
    std::vector<Label*> prices;
    for (int i = 0; i < Rows; ++i) prices.push_back(AddRow(content->transform(), i));
    return prices;
}

Transform& Hud(World& world) {
    for (GameObject* root : world.Roots())
        if (root->GetName() == "HUD") return root->transform();
    throw std::runtime_error("the store scene has no HUD");
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// One frame of the widget layer: its logic (the hooks the world calls: pointers, layout,
// scroll views, tints), the draw lists the window then draws, and, for comparison, the same
// drawing built from scratch.
struct FrameCost {
    double logicMs = 0;
    double drawMs = 0;
    double freshMs = 0;
};

FrameCost UiFrame(UiSystem& ui, UiDrawList& fresh) {
    FrameCost cost;
    const Clock::time_point begin = Clock::now();
    ui.PreUpdate();
    ui.LateUpdate();
    cost.logicMs = MsSince(begin);
    const Clock::time_point drawBegin = Clock::now();
    benchmark::DoNotOptimize(ui.DrawLists().size());
    cost.drawMs = MsSince(drawBegin);
    const Clock::time_point freshBegin = Clock::now();
    ui.BuildDrawList(fresh);
    cost.freshMs = MsSince(freshBegin);
    return cost;
}

// The shipped store after its first frames; false (the bench skipped) when it did not load.
bool StartStore(testsupport::StoreFixture& scene, benchmark::State& state) {
    if (!scene.LoadStore()) {
        state.SkipWithError("the store scene did not load");
        return false;
    }
    scene.harness.Step(10);
    return true;
}

// Without a draw target the kept lists' cost is only reported.
void RunUiBench(benchmark::State& state, bool changeOneRow, double targetMs,
                double drawTargetMs = -1) {
    testsupport::StoreFixture scene;
    if (!StartStore(scene, state)) return;
    UiSystem& ui = UiSystem::Of(scene.harness.world);
    const std::vector<Label*> prices = OpenOrderScreen(Hud(scene.harness.world));
    UiDrawList list;
    UiFrame(ui, list);
    double meanMs = 0, worstMs = 0, drawMs = 0, freshMs = 0;
    int rebuilt = 0;
    for (auto _ : state) {
        double logic = 0, draw = 0, built = 0;
        rebuilt = 0;
        worstMs = 0;
        for (int frame = 0; frame < Frames; ++frame) {
            if (changeOneRow)
                prices[std::size_t(frame * 37 % Rows)]->SetText(fmt::format("${}.49", frame));
            const FrameCost cost = UiFrame(ui, list);
            logic += cost.logicMs;
            draw += cost.drawMs;
            built += cost.freshMs;
            rebuilt += ui.rebuiltCanvases();
            worstMs = std::max(worstMs, cost.logicMs);
        }
        meanMs = logic / Frames;
        drawMs = draw / Frames;
        freshMs = built / Frames;
    }
    marlowick_bench::FigureAtMost(state, meanMs, targetMs);
    if (drawTargetMs >= 0)
        marlowick_bench::AlsoFigureAtMost(state, "draw_list", drawMs, drawTargetMs);
    state.counters["worst_ms"] = worstMs;
    state.counters["draw_list_ms"] = drawMs;
    state.counters["fresh_draw_list_ms"] = freshMs;
    state.counters["canvases_rebuilt"] = rebuilt;
    state.counters["relaid_roots"] = ui.layout().relaidRoots();
    state.counters["draw_commands"] = double(list.Commands().size());
}

void BM_UiFrameNothingChanges(benchmark::State& state) {
    RunUiBench(state, false, 0.1, 0.02);
}
BENCHMARK(BM_UiFrameNothingChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UiFrameOneRowChanges(benchmark::State& state) {
    RunUiBench(state, true, 1.0);
}
BENCHMARK(BM_UiFrameOneRowChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

// The store left alone for 1,000 frames: each whole frame is timed, and after it the layout
// is asked again, which is what the frame itself paid for its layout with nothing changed.
void BM_StoreFrameLayoutShare(benchmark::State& state) {
    testsupport::StoreFixture scene;
    if (!StartStore(scene, state)) return;
    UiSystem& ui = UiSystem::Of(scene.harness.world);
    double frameMs = 0, layoutMs = 0;
    for (auto _ : state) {
        frameMs = layoutMs = 0;
        for (int frame = 0; frame < Frames; ++frame) {
            const Clock::time_point begin = Clock::now();
            scene.harness.Step();
            frameMs += MsSince(begin);
            const Clock::time_point layoutBegin = Clock::now();
            ui.UpdateLayout();
            layoutMs += MsSince(layoutBegin);
        }
    }
    marlowick_bench::FigureAtMost(state, 100.0 * layoutMs / frameMs, 5.0);
    state.counters["frame_ms"] = frameMs / Frames;
    state.counters["layout_ms"] = layoutMs / Frames;
}
BENCHMARK(BM_StoreFrameLayoutShare)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
