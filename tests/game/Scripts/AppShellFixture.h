// tests/game/Scripts/AppShellFixture.h
// The shipped splash, menu and store scenes, headless, with the player's mouse and keys
// scripted through the input layer and widgets found by name.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/SceneLoader.h"
#include "support/StoreFixture.h"

namespace shelltest {

inline int ActiveScene() {
    return engine::SceneManager::GetActiveScene().buildIndex;
}

// A live object by name, active or not; null when there is none.
inline engine::GameObject* Named(std::string_view name) {
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
        if (t->gameObject().GetName() == name && !t->gameObject().IsDestroyed())
            return &t->gameObject();
    return nullptr;
}

inline bool Shown(std::string_view name) {
    const engine::GameObject* go = Named(name);
    return go && go->activeInHierarchy();
}

class AppShellTest : public ::testing::Test {
protected:
    static constexpr int SplashScene = 0;
    static constexpr int MenuScene = 1;
    static constexpr int StoreScene = 2;

    testsupport::StoreFixture app;
    engine::ScriptedInput& input = app.input;

    engine::TestHarness& harness() { return app.harness; }
    engine::PreferencesStore& prefs() { return app.harness.prefs; }
    void Step(int frames = 1) { app.harness.Step(frames); }
    void StepSeconds(double seconds) { app.harness.StepSeconds(seconds); }
    static SceneLoader& Loader() { return *SceneLoader::instance(); }

    // Press on the widget's centre in one frame, release in the next.
    void Click(std::string_view widget) {
        engine::GameObject* go = Named(widget);
        ASSERT_NE(go, nullptr) << widget;
        input.Click(go->GetComponent<engine::RectTransform>()->GetWorldRect().center());
        Step(2);
    }
    void TapKey(engine::KeyCode key) {
        input.TapKey(key);
        Step(2);
    }

    // Runs the loader's routine until the continue step shows (or the given seconds pass).
    bool StepUntilContinueShows(double seconds = 8) {
        return app.harness.StepUntil([] { return Shown("TapToContinue"); },
                                     int(seconds / app.harness.FrameTime()));
    }
    bool StepUntilScene(int buildIndex, double seconds = 8) {
        return app.harness.StepUntil([buildIndex] { return ActiveScene() == buildIndex; },
                                     int(seconds / app.harness.FrameTime()));
    }
};

} // namespace shelltest
