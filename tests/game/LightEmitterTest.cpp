/*
 * Checks that the lamps listed in a LightEmitter match day or night as a test clock is stepped or
 * set. Each test starts the clock first, then has a helper build the emitter with its lamps, and
 * reads them through a second helper that folds their active flags into one number. Time passes by
 * stepped frames or jumps by SetTime, which shows what reacts at once and what waits for a frame.
 */
#include <gtest/gtest.h>

#include "game/LightEmitter.h"
#include "game/TimeSystem/ClockFixture.h"

using namespace clocktest;

namespace {

class LightEmitterTest : public ClockTest {
protected:
    LightEmitter& AddLamps(int count) {
        engine::GameObject* go = h.world.CreateObject("Lamps");
        // The object stays inactive until the list is full, so whatever the emitter does on
        // activation sees every lamp.
        go->SetActive(false);
        emitter = go->AddComponent<LightEmitter>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* lamp = h.world.CreateObject("Lamp");
            lamp->transform().SetParent(&go->transform(), false);
            emitter->lightObjects.emplace_back(lamp);
        }
        go->SetActive(true);
        return *emitter;
    }
    // How many lamps are on; -1 when they disagree.
    int LampsOn() const {
        int on = 0;
        for (const auto& lamp : emitter->lightObjects) on += lamp->activeSelf();
        // Each lit lamp adds 1: of three lamps, a sum of 0 or 3 is returned, while 1 or 2 gives
        // -1.
        return on == 0 || on == int(emitter->lightObjects.size()) ? on : -1;
    }

    LightEmitter* emitter = nullptr;
};

TEST_F(LightEmitterTest, LampsCreatedAtNightLightAtOnceEvenWithTheClockStopped) {
    TimeManager& clock = StartClock(21, 0);
    clock.SetAllowTimeUpdate(false);
    AddLamps(3);
    h.Step();
    EXPECT_EQ(LampsOn(), 3);
    EXPECT_TRUE(nightEvents.empty()) << "without waiting for an event";
}

TEST_F(LightEmitterTest, LampsFollowTheNightChanges) {
    TimeManager& clock = StartClock(18, 59);
    AddLamps(2);
    h.Step();
    EXPECT_EQ(LampsOn(), 0);
    h.StepSeconds(1.5);
    EXPECT_EQ(LampsOn(), 2) << "on at 19:00";
    clock.SetTime(6, 0);
    EXPECT_EQ(LampsOn(), 2) << "until the next running frame notices the morning";
    h.Step();
    EXPECT_EQ(LampsOn(), 0);
}

TEST_F(LightEmitterTest, ADisabledEmitterLeavesItsLampsAloneAndCatchesUpWhenEnabled) {
    TimeManager& clock = StartClock(12, 0);
    AddLamps(2);
    h.Step();
    emitter->SetEnabled(false);
    clock.SetTime(20, 0);
    h.Step();
    EXPECT_EQ(LampsOn(), 0);
    emitter->SetEnabled(true);
    // No frame runs after enabling, so the emitter has to read the clock itself at that moment;
    // the change to night passed while it was disabled.
    EXPECT_EQ(LampsOn(), 2);
    clock.SetTime(7, 0);
    h.Step();
    EXPECT_EQ(LampsOn(), 0) << "listening again";
}

} // namespace
