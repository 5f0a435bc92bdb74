// tests/game/TimeSystem/ClockFixture.h
// A headless store with a saved game, a full-screen fader and a clock whose night runs
// from 19:00 to 06:00, with two emissive materials and a day and a night sky.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/ScreenFader.h"
#include "support/MinimalScene.h"

namespace clocktest {

using namespace Veltrane::Marlowick;

// Tests call StartClock for a configured clock, step the harness to run it, then read the save
// data, the recorded events and the state of the fader and materials. The fixture owns the
// materials and hands the clock plain pointers to them.
class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        engine::GameObject* canvas = h.world.CreateObject("HUD");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* black = h.world.CreateObject("Fader");
        black->transform().SetParent(&canvas->transform(), false);
        auto* rect = black->AddComponent<engine::RectTransform>();
        // Anchors in opposite corners with no extra size stretch the rectangle over the whole
        // canvas.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        black->AddComponent<engine::Image>();
        fader = black->AddComponent<ScreenFader>();
    }

    // The scene as it starts from a save whose clock stood at hour:minute; the clock's
    // Start runs in the next frame.
    TimeManager& StartClock(int hour, int minute) {
        // The saved minute count is written before the clock exists, because the clock takes its
        // starting time from it: 23:59 becomes 1439.
        data.Data().TotalMinutes = hour * 60 + minute;
        engine::GameObject* go = h.world.CreateObject("Time");
        // The object stays inactive while the fields and listeners are filled in, so the clock
        // first becomes active with them in place.
        go->SetActive(false);
        clock = go->AddComponent<TimeManager>();
        clock->nightTime = {19, 0, 6, 0};
        clock->emissiveMaterials = {lampGlass.get(), signGlow.get()};
        clock->DaySkyBox = daySky.get();
        clock->NightSkyBox = nightSky.get();
        clock->screenFade = fader;
        clock->OnNightTimeChanged.Subscribe([this](bool night) { nightEvents.push_back(night); });
        clock->OnMinutePassed.Subscribe([this] { ++minutesPassed; });
        go->SetActive(true);
        return *clock;
    }

    // Reports the first material's keyword and records a non-fatal failure if the second one
    // differs.
    bool EmissionOn() const {
        const bool a = lampGlass->IsKeywordEnabled("_EMISSION");
        EXPECT_EQ(a, signGlow->IsKeywordEnabled("_EMISSION")) << "both materials switch together";
        return a;
    }
    float FaderAlpha() const { return fader->image()->alpha(); }
    bool FaderBlocks() const { return fader->image()->raycastTarget; }

    // The store must stay ahead of h and data, which are initialised from it in declaration order.
    testsupport::MinimalScene store{testsupport::FixtureAssets()};
    engine::TestHarness& h = store.harness;
    DataManager& data = store.AddDataManager();
    ScreenFader* fader = nullptr;
    TimeManager* clock = nullptr;

    std::unique_ptr<engine::Material> lampGlass = std::make_unique<engine::Material>();
    std::unique_ptr<engine::Material> signGlow = std::make_unique<engine::Material>();
    std::unique_ptr<engine::Material> daySky =
        std::make_unique<engine::Material>(engine::ShaderKind::Sky);
    std::unique_ptr<engine::Material> nightSky =
        std::make_unique<engine::Material>(engine::ShaderKind::Sky);

    // Both records build up across the clocks started in one test, so a test that wants a fresh
    // count clears them itself.
    std::vector<bool> nightEvents;
    int minutesPassed = 0;
};

} // namespace clocktest
