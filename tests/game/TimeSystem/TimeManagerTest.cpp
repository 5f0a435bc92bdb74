/*
 * Drives the clock frame by frame and checks the minutes and days it writes, the events it raises
 * and the look it gives the store. Most tests start a clock from a saved time, step the harness
 * and compare; the reading tests set the time directly and step no frames. SetTime changes the
 * time and the sun at once, while events and changes of the night look wait for a following frame.
 * A frame lasts 0.02 s, which the tests with large clock scales rely on.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "game/TimeSystem/ClockFixture.h"

using namespace clocktest;

namespace {

// Compares the four channels separately, so a failure shows which one is off under the shared
// label.
void ExpectColorNear(const engine::Color& actual, const engine::Color& expected, float tolerance,
                     const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

void ExpectVectorNear(const engine::Vector3& actual, const engine::Vector3& expected,
                      const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// ---- running, wrapping and setting the clock ---------------------------------------------------

TEST_F(ClockTest, RunsOneGameMinutePerSecondOfScaledGameTime) {
    // Expected minutes are seconds times both scales, rounded down: 10.25 s at clock scale 2 gives
    // 20.5, so 20, and 20.5 s at engine scale 0.5 gives 10.25, so 10. The fractions keep each
    // result away from a minute boundary, where small rounding errors would change it.
    struct Case {
        float clockScale;  // SetTimeScale
        float engineScale; // the game's own time scale
        double seconds;
        int minutesLater;
    };
    const Case cases[] = {
        {1, 1, 60.5, 60},                                         // a game hour per real minute
        {1, 1, 59.5, 59}, {2, 1, 10.25, 20}, {1, 0.5f, 20.5, 10}, // the clock follows scaled time
        {0, 1, 30, 0},                                            // stopped, though the frames run
        {-3, 1, 30, 0},                                           // a negative scale stops it too
    };
    for (const Case& c : cases) {
        TimeManager& clock = StartClock(8, 0);
        clock.SetTimeScale(c.clockScale);
        engine::Time::SetTimeScale(c.engineScale);
        h.StepSeconds(c.seconds);
        EXPECT_EQ(clock.TotalMinutes(), 8 * 60 + c.minutesLater)
            << c.clockScale << " x " << c.engineScale << " for " << c.seconds << " s";
        EXPECT_EQ(clock.Hour() * 60 + clock.Minute(), clock.TotalMinutes()) << "whole minutes only";
        EXPECT_GE(clock.TimeScale(), 0.0f);
        // The engine scale is global, so it is put back before the next row. The extra frame lets
        // the old clock's removal go through before another is started.
        engine::Time::SetTimeScale(1);
        engine::Destroy(clock.gameObject());
        h.Step();
    }
}

TEST_F(ClockTest, MidnightRestartsAtZeroAndCountsADay) {
    data.Data().TotalDays = 5;
    TimeManager& clock = StartClock(23, 59);
    // A carried remainder would read 1 here and 4 after the next frame. Because it is dropped, the
    // clock goes from 0 to 2.5 and reads 2.
    clock.SetTimeScale(125); // 2.5 game minutes a frame: 23:59 jumps to 00:01.5
    h.Step();
    EXPECT_EQ(clock.TotalMinutes(), 0) << "the part past midnight is dropped, not carried";
    EXPECT_EQ(clock.Hour(), 0);
    EXPECT_EQ(data.Data().TotalDays, 6);
    h.Step();
    EXPECT_EQ(clock.TotalMinutes(), 2);
    EXPECT_EQ(data.Data().TotalDays, 6) << "one day per midnight";
}

TEST_F(ClockTest, StandsStillWhileUpdatesAreNotAllowed) {
    data.Data().TotalDays = 3;
    TimeManager& clock = StartClock(23, 59);
    clock.SetAllowTimeUpdate(false);
    // Two minutes of frames would cross midnight at the normal rate if the clock were running.
    h.StepSeconds(120);
    EXPECT_EQ(clock.TotalMinutes(), 23 * 60 + 59);
    EXPECT_EQ(data.Data().TotalDays, 3);
    EXPECT_TRUE(nightEvents.empty()) << "the state update only runs with the clock";
    EXPECT_EQ(minutesPassed, 0);
    clock.SetAllowTimeUpdate(true);
    // The blocked time is not made up afterwards: 1.1 s is just enough to pass midnight once,
    // leaving the clock at 0 and the day count one higher.
    h.StepSeconds(1.1);
    EXPECT_EQ(clock.TotalMinutes(), 0);
    EXPECT_EQ(data.Data().TotalDays, 4);
}

TEST_F(ClockTest, SetTimeClampsTurnsTheSunAndRaisesNothing) {
    struct Case {
        int hour, minute;
        int total;
    };
    // Out-of-range input ends at the nearest edge of the day, so 25:70 gives 1439 and never rolls
    // into a new day. Noon has to stay the last row, because the sun check after the loop uses the
    // time it leaves behind.
    const Case cases[] = {{25, 70, 23 * 60 + 59}, {-1, -5, 0}, {8, 5, 485}, {12, 0, 720}};
    TimeManager& clock = StartClock(10, 0);
    h.Step();
    // The first frame has already announced the starting state, so the records are emptied to
    // leave only what SetTime might raise.
    nightEvents.clear();
    minutesPassed = 0;
    for (const Case& c : cases) {
        clock.SetTime(c.hour, c.minute);
        EXPECT_EQ(clock.TotalMinutes(), c.total) << c.hour << ":" << c.minute;
        EXPECT_EQ(clock.Hour() * 60 + clock.Minute(), c.total);
    }
    EXPECT_TRUE(nightEvents.empty());
    EXPECT_EQ(minutesPassed, 0);
    // Noon: straight down along the heading.
    ExpectVectorNear(clock.sun()->transform().forward(), {0, -1, 0}, "sun after SetTime(12, 0)");
}

TEST_F(ClockTest, TheSunIsCreatedAtStartAndTurnsWithTheDay) {
    TimeManager& clock = StartClock(0, 0);
    // No sun exists until the clock's Start has run, which happens in the step below.
    EXPECT_EQ(engine::RenderSettings::sun(), nullptr);
    h.Step();
    ASSERT_NE(clock.sun(), nullptr);
    EXPECT_EQ(clock.sun()->gameObject().GetName(), "Sun");
    EXPECT_EQ(clock.sun()->type, engine::LightType::Directional);
    EXPECT_EQ(clock.sun()->cullingMask, 0) << "it turns the sky and lights no object";
    EXPECT_EQ(engine::RenderSettings::sun(), clock.sun());
    clock.SetAllowTimeUpdate(false);
    // The sun turns 15 degrees an hour, a quarter turn per row. Its forward vector is the way the
    // light shines, so it points up at midnight and down at noon.
    struct Case {
        int hour;
        engine::Vector3 forward; // with the default offsets of -90 degrees
    };
    const Case cases[] = {{0, {0, 1, 0}}, {6, {-1, 0, 0}}, {12, {0, -1, 0}}, {18, {1, 0, 0}}};
    for (const Case& c : cases) {
        // No frame is stepped in this loop, so the rotation has to come from SetTime itself.
        clock.SetTime(c.hour, 0);
        ExpectVectorNear(clock.sun()->transform().forward(), c.forward, "sun");
    }
}

// ---- reading the clock --------------------------------------------------------------------------

TEST(ClockReading, IsNightTimeUsesTheRangeRuleIncludingWrappingNights) {
    // The start minute belongs to the night and the end minute does not: with 19:00 to 06:00,
    // 19:00 is night and 06:00 is day. A start later than the end wraps over midnight, a start
    // before the end does not, and equal ends mean no night at all.
    struct Case {
        TimeRange night;
        int hour, minute;
        bool isNight;
    };
    const Case cases[] = {
        {{19, 0, 6, 0}, 23, 30, true},  {{19, 0, 6, 0}, 5, 59, true},
        {{19, 0, 6, 0}, 6, 0, false},   {{19, 0, 6, 0}, 19, 0, true},
        {{19, 0, 6, 0}, 18, 59, false}, {{19, 0, 6, 0}, 12, 0, false},
        {{6, 0, 6, 0}, 6, 0, false},    {{6, 0, 6, 0}, 23, 0, false},
        {{1, 0, 4, 30}, 4, 29, true},   {{1, 0, 4, 30}, 23, 0, false},
    };
    engine::TestHarness h;
    engine::GameObject* go = h.world.CreateObject("Time");
    // No store or save is needed here: SetTime and IsNightTime answer before the clock's Start has
    // run.
    TimeManager* clock = go->AddComponent<TimeManager>();
    for (const Case& c : cases) {
        clock->nightTime = c.night;
        clock->SetTime(c.hour, c.minute);
        EXPECT_EQ(clock->IsNightTime(), c.isNight)
            << c.hour << ":" << c.minute << " in " << c.night.StartHour << ".." << c.night.EndHour;
    }
}

TEST(ClockReading, FormattedTimeIsTwelveHourWithDesignator) {
    struct Case {
        int hour, minute;
        const char* text;
    };
    // Hours 0 and 12 are both written as 12 and told apart by the designator; single-digit hours
    // get a leading zero.
    const Case cases[] = {{0, 0, "12:00 AM"},  {8, 5, "08:05 AM"},   {11, 59, "11:59 AM"},
                          {12, 0, "12:00 PM"}, {12, 30, "12:30 PM"}, {23, 59, "11:59 PM"}};
    engine::TestHarness h;
    TimeManager* clock = h.world.CreateObject("Time")->AddComponent<TimeManager>();
    for (const Case& c : cases) {
        clock->SetTime(c.hour, c.minute);
        EXPECT_EQ(clock->GetFormattedTime(), c.text);
    }
}

// ---- events -------------------------------------------------------------------------------------

TEST_F(ClockTest, MinutePassedIsRaisedOncePerNewMinuteAndAtMostOncePerFrame) {
    TimeManager& clock = StartClock(8, 0);
    // The starting minute is not counted: 8:01 to 8:10 make the ten calls.
    h.StepSeconds(10.01);
    EXPECT_EQ(minutesPassed, 10);
    // The clock jumps from 8:10 to 8:15, yet listeners get one call, so they cannot count elapsed
    // minutes by counting calls.
    clock.SetTimeScale(250); // five minutes in one frame
    h.Step();
    EXPECT_EQ(minutesPassed, 11);
    EXPECT_EQ(clock.TotalMinutes(), 8 * 60 + 15);
    clock.SetTimeScale(1);
    // The next frame adds only 0.02 minutes, so the call it raises comes from the jump to 9:30 and
    // not from time passing.
    clock.SetTime(9, 30);
    h.Step();
    EXPECT_EQ(minutesPassed, 12) << "a set minute is announced by the next running frame";
}

TEST_F(ClockTest, TheFirstRunningFrameAnnouncesTheCurrentStateOnce) {
    struct Case {
        int hour;
        bool night;
    };
    const Case cases[] = {{23, true}, {10, false}};
    for (const Case& c : cases) {
        // Each new clock reports into the same record, so the previous row's entry has to go
        // first.
        nightEvents.clear();
        TimeManager& clock = StartClock(c.hour, 0);
        h.Step();
        // A daytime start is announced too, as false, so listeners need not assume an initial
        // state.
        EXPECT_EQ(nightEvents, std::vector<bool>{c.night}) << c.hour;
        h.StepSeconds(5);
        EXPECT_EQ(nightEvents.size(), 1u) << "nothing changed since";
        engine::Destroy(clock.gameObject());
        h.Step();
    }
}

TEST_F(ClockTest, NightChangesAreRaisedOncePerChangeByRunningOrBySetTime) {
    TimeManager& clock = StartClock(18, 58);
    h.Step();
    // This runs on to about 21:03, so the night is announced once at its start and not repeated in
    // the frames that follow.
    h.StepSeconds(125); // through 19:00
    EXPECT_EQ(nightEvents, (std::vector<bool>{false, true}));
    clock.SetTime(8, 0);
    EXPECT_EQ(nightEvents.size(), 2u) << "SetTime raises nothing itself";
    h.Step();
    h.StepSeconds(3);
    EXPECT_EQ(nightEvents, (std::vector<bool>{false, true, false}));
}

// ---- the night look -----------------------------------------------------------------------------

TEST_F(ClockTest, AStoreThatStartsAtNightIsLitAsNightEvenIfTheClockStopsAtOnce) {
    // A known red is set first, so that the night fog checked below has to come from the clock.
    engine::RenderSettings::SetFogColor({0.9f, 0.1f, 0.1f, 1});
    TimeManager& clock = StartClock(22, 0);
    // What the store manager does on the first frame of a store opened outside its hours.
    clock.SetAllowTimeUpdate(false);
    // The clock's Start applies the night look here although updates are already blocked; the
    // event belongs to the update and so stays unraised.
    h.Step();
    EXPECT_TRUE(EmissionOn());
    ExpectColorNear(engine::RenderSettings::fogColor(), clock.nightFogColor, 1e-6f, "fog");
    EXPECT_EQ(engine::RenderSettings::skybox(), nightSky.get());
    EXPECT_TRUE(nightEvents.empty());
    // The day is continued into the night: the listeners hear of it on the first running frame.
    clock.SetAllowTimeUpdate(true);
    h.Step();
    EXPECT_EQ(nightEvents, std::vector<bool>{true});
}

TEST_F(ClockTest, AStoreThatStartsByDayShowsTheDaySkyWithoutAFadeOfItsOwn) {
    // By day it is the night sky that gets replaced; a different sky would be left alone.
    engine::RenderSettings::SetSkybox(nightSky.get()); // as the scene may have been saved
    TimeManager& clock = StartClock(9, 0);
    clock.SetAllowTimeUpdate(false);
    h.Step();
    EXPECT_FALSE(EmissionOn());
    ExpectColorNear(engine::RenderSettings::fogColor(), clock.dayFogColor, 1e-6f, "fog");
    EXPECT_EQ(engine::RenderSettings::skybox(), daySky.get());
    // A fade begun by the sky change would take 1 s to reach black and 1 s to clear, so at 1.1 s
    // the screen would still be dark.
    h.StepSeconds(1.1);
    EXPECT_NEAR(FaderAlpha(), 0.0f, 1e-4f) << "only the fader's opening fade-out ran";
    EXPECT_FALSE(FaderBlocks());
}

TEST_F(ClockTest, SkippingTheNightTurnsTheLookToDay) {
    TimeManager& clock = StartClock(2, 0);
    h.StepSeconds(1.2); // the opening fade is over
    ASSERT_TRUE(EmissionOn());
    ASSERT_EQ(engine::RenderSettings::skybox(), nightSky.get());
    ASSERT_FALSE(FaderBlocks());

    // The jump from night to day starts two timelines in the next frame: the fader goes to black
    // and back over 2 s, and the fog blends evenly over 3 s.
    clock.SetTime(8, 30);
    h.Step();
    EXPECT_EQ(nightEvents, (std::vector<bool>{true, false}));
    EXPECT_FALSE(EmissionOn());
    EXPECT_EQ(engine::RenderSettings::skybox(), daySky.get()) << "the sky switches at once";
    EXPECT_TRUE(FaderBlocks()) << "the fader covers the switch";

    const engine::Color night = clock.nightFogColor;
    const engine::Color day = clock.dayFogColor;
    // The checks from here fall about 1.0, 1.5, 2.1 and 3.1 s after the switch. The fog is then at
    // one third, one half, still blending, and fully day, while the fader is black at the first
    // and clear by the third.
    h.StepSeconds(1.0);
    EXPECT_NEAR(FaderAlpha(), 1.0f, 0.05f) << "black after 1 s";
    ExpectColorNear(engine::RenderSettings::fogColor(), night + (day - night) * (1.0f / 3), 0.02f,
                    "fog a third of the way");
    h.StepSeconds(0.5);
    ExpectColorNear(engine::RenderSettings::fogColor(), night + (day - night) * 0.5f, 0.02f,
                    "fog halfway, linearly");
    h.StepSeconds(0.6);
    EXPECT_NEAR(FaderAlpha(), 0.0f, 1e-4f) << "clear again 1 s later";
    EXPECT_FALSE(FaderBlocks());
    h.StepSeconds(1.0);
    ExpectColorNear(engine::RenderSettings::fogColor(), day, 1e-6f, "fog after 3 s");
}

TEST_F(ClockTest, TheSkyIsComparedByIdentity) {
    // Equal to the night sky in every field, but another material.
    const std::unique_ptr<engine::Material> lookalike = nightSky->Clone();
    // A comparison by content would take this copy for the night sky and replace it at 10:00.
    engine::RenderSettings::SetSkybox(lookalike.get());
    TimeManager& clock = StartClock(10, 0);
    h.StepSeconds(1.2);
    EXPECT_EQ(engine::RenderSettings::skybox(), lookalike.get()) << "by day another sky stays";
    clock.SetTime(20, 0);
    h.Step();
    EXPECT_EQ(engine::RenderSettings::skybox(), nightSky.get());
    EXPECT_FALSE(FaderBlocks()) << "nightfall is not faded";

    // At night the rule is stricter than by day: a sky other than the clock's own night material
    // is replaced in the next update, even an identical-looking copy.
    engine::RenderSettings::SetSkybox(lookalike.get());
    h.Step();
    EXPECT_EQ(engine::RenderSettings::skybox(), nightSky.get()) << "checked on every update";
}

} // namespace
