/*
 * Advances a test's world in fixed-length frames, with preferences and random draws supplied by
 * the harness itself.
 */
#include "engine/platform/TestHarness.h"

#include <cmath>

namespace engine {

TestHarness::TestHarness(float frameTime) : frameTime_(frameTime) {
    PlayerPrefs::SetStore(&prefs);
    world.SetRandomSource(&random);
}

TestHarness::~TestHarness() {
    PlayerPrefs::SetStore(nullptr);
}

void TestHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(frameTime_);
}

void TestHarness::StepSeconds(double seconds) {
    // Rounds to whole frames: 1 second at 0.02 is 50.
    Step(int(std::llround(seconds / frameTime_)));
}

bool TestHarness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        world.Step(frameTime_);
    }
    // The last step may have fulfilled it.
    return predicate();
}

} // namespace engine
