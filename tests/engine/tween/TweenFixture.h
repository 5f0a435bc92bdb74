// tests/engine/tween/TweenFixture.h
// A world stepped in frames of 1/32 s: binary-exact, so loop and sequence boundaries fall on
// frames instead of drifting by an ulp to the next one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace tweentest {

constexpr float kFrame = 1.0f / 32.0f;

class TweenTest : public ::testing::Test {
public:
    engine::World world;
    engine::ScopedWorld scope{world};
    float value = 0;
    std::vector<std::string> journal;

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    std::int64_t Frame() const { return world.clock().frameCount; }
    // A linear tween of `value` (most tests read a timeline and want no ease in the way).
    engine::Tween TweenValue(float end, float duration) {
        return engine::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.push_back(what + "@" + std::to_string(Frame())); };
    }
};

} // namespace tweentest
