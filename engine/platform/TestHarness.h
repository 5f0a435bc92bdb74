// engine/platform/TestHarness.h
#pragma once

#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

// A headless world for tests: frames of a fixed length (by default one fixed step,
// so physics advances exactly once a frame), in-memory preferences, scripted random
// draws and a capture of the log.
class TestHarness {
public:
    explicit TestHarness(float frameTime = 0.02f);
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until the predicate holds; false if it still does not after maxFrames.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 10000);

    float FrameTime() const { return frameTime_; }

    World world;
    PreferencesStore prefs;
    ScriptedRandom random;
    LogCapture log;

private:
    ScopedWorld scope_{world};
    float frameTime_;
};

} // namespace engine
