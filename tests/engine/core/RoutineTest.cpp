/*
 * Checks when coroutines resume, in what order, and what stops them. Starting a routine runs its
 * body up to the first wait; after that each Step resumes those whose wait has ended. Tests use
 * small frames of fixed length, so that a wait in seconds maps to a known frame, and read the
 * outcome from a journal, a flag or the world's count of routines. Stopping, destruction,
 * deactivation and exceptions are each tried beside a routine that is still waiting.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string_view>

#include "Recorder.h"

using namespace engine;
using namespace enginetest;

namespace {

class Runner : public Behaviour {
public:
    Journal journal;

    // The name is taken by value so that it lives in the coroutine's frame; a reference to a
    // temporary would dangle after the first wait. Ticks("a", 2) writes a0 on starting, a1 one
    // frame later and "a done" on the next.
    Routine Ticks(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            journal.push_back(name + std::to_string(i));
            co_await NextFrame();
        }
        journal.push_back(name + " done");
    }
    // Writes one entry before the wait and one after, so the journal's size tells whether it has
    // resumed, and the frame number tells when.
    Routine Timed(double seconds) {
        journal.push_back("wait");
        co_await WaitForSeconds(seconds);
        journal.push_back("frame " + std::to_string(Time::frameCount()));
    }
    Routine Outer() {
        journal.push_back("outer in");
        co_await Ticks("inner", 2);
        journal.push_back("outer out");
    }
    Routine Throws() {
        // Waits first, so the exception comes out while the world is stepping and not inside
        // StartCoroutine.
        co_await NextFrame();
        throw std::runtime_error("bad routine");
    }
};

class RoutineTest : public ::testing::Test, public WorldFixture {
protected:
    Runner* runner = world.CreateObject("r")->AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWaitThenOncePerFrame) {
    runner->StartCoroutine(runner->Ticks("a", 2));
    EXPECT_EQ(runner->journal, (Journal{"a0"}));
    Step();
    EXPECT_EQ(runner->journal, (Journal{"a0", "a1"}));
    Step();
    EXPECT_EQ(runner->journal.back(), "a done");
}

TEST_F(RoutineTest, ResumeInStartOrder) {
    runner->StartCoroutine(runner->Ticks("a", 1));
    runner->StartCoroutine(runner->Ticks("b", 1));
    Step();
    // The entries interleave, because both routines run to their first wait when started and then
    // resume one after the other.
    EXPECT_EQ(runner->journal, (Journal{"a0", "b0", "a done", "b done"}));
}

TEST_F(RoutineTest, WaitForSecondsEndsOnTheFrameThatReachesTheTime) {
    runner->StartCoroutine(runner->Timed(0.1));
    // Four frames add up to 0.08 seconds, short of 0.1; the fifth reaches it.
    Step(4, 0.02f);
    EXPECT_EQ(runner->journal.size(), 1u);
    Step(1, 0.02f);
    EXPECT_EQ(runner->journal.back(), "frame 5");
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
    // At half speed each 0.02 frame advances scaled time by 0.01, so the scaled wait of 0.1 takes
    // ten frames and the real-time one only five.
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(runner->Timed(0.1));
    bool realDone = false;
    // The lambda captures nothing and takes what it needs as parameters. The closure is a
    // temporary that dies after this statement, while parameters are kept in the coroutine's frame
    // until it ends.
    runner->StartCoroutine([](bool& done) -> Routine {
        co_await WaitForSecondsRealtime(0.1);
        done = true;
    }(realDone));
    Step(5, 0.02f);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(runner->journal.size(), 1u);
    Step(5, 0.02f);
    EXPECT_EQ(runner->journal.back(), "frame 10");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItNestedToItsEnd) {
    runner->StartCoroutine(runner->Outer());
    Step(3);
    EXPECT_EQ(runner->journal,
              (Journal{"outer in", "inner0", "inner1", "inner done", "outer out"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrame) {
    int checks = 0;
    bool flag = false;
    bool done = false;
    runner->StartCoroutine([](int& checks, bool& flag, bool& done) -> Routine {
        // Capturing by reference works here because the parameters live in the suspended
        // coroutine's frame for as long as the wait does.
        co_await WaitUntil([&] {
            ++checks;
            return flag;
        });
        done = true;
    }(checks, flag, done));
    Step(3);
    // Three frames give three checks, so the condition is not tested when the routine starts.
    EXPECT_EQ(checks, 3);
    flag = true;
    Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StopCoroutineAndStopAll) {
    Coroutine a = runner->StartCoroutine(runner->Ticks("a", 5));
    runner->StartCoroutine(runner->Ticks("b", 5));
    runner->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    Step();
    // a0 was written on starting, before the stop; nothing of a follows, while b goes on
    // undisturbed.
    EXPECT_EQ(runner->journal, (Journal{"a0", "b0", "b1"}));
    runner->StopAllCoroutines();
    Step();
    EXPECT_EQ(runner->journal.size(), 3u);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopOnDeactivationButNotOnDisable) {
    // Ten ticks are far more than the test steps, so the routine can only have ended by being
    // stopped.
    Coroutine c = runner->StartCoroutine(runner->Ticks("a", 10));
    runner->SetEnabled(false);
    Step();
    EXPECT_TRUE(c.IsRunning());
    runner->gameObject().SetActive(false);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, StopWhenTheOwnerIsDestroyed) {
    Coroutine c = runner->StartCoroutine(runner->Ticks("a", 10));
    Destroy(&runner->gameObject());
    Step();
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectFailsWithALogLine) {
    LogCapture log;
    runner->gameObject().SetActive(false);
    Coroutine c = runner->StartCoroutine(runner->Ticks("a", 1));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(log.ContainsError("inactive"));
    // Not even the part before the first wait has run, or a0 would be here.
    EXPECT_TRUE(runner->journal.empty());
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    struct SelfStopper : Behaviour {
        int steps = 0;
        Routine Run() {
            for (;;) {
                // The call returns and the body goes on to the co_await, but is not resumed after
                // it. The first pass happens on starting and the second in frame 1, so steps stays
                // at 2 for the other four frames.
                if (++steps == 2) StopAllCoroutines();
                co_await NextFrame();
            }
        }
    };
    auto* s = world.CreateObject("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Step(5);
    EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, ExceptionStopsOnlyThatRoutine) {
    LogCapture log;
    Coroutine bad = runner->StartCoroutine(runner->Throws());
    Coroutine good = runner->StartCoroutine(runner->Ticks("a", 3));
    Step();
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_TRUE(log.ContainsError("bad routine"));
}

TEST_F(RoutineTest, AwaitingAnIndependentRoutineWaitsForItsEnd) {
    // Started before its waiter, so when it ends in the second frame the waiter's turn in that
    // pass is still to come.
    Coroutine ticks = runner->StartCoroutine(runner->Ticks("a", 2));
    bool after = false;
    runner->StartCoroutine([](Coroutine c, bool& after) -> Routine {
        co_await c;
        after = true;
    }(ticks, after));
    Step();
    EXPECT_FALSE(after);
    Step();
    EXPECT_TRUE(after) << "the waiter resumes later in the same pass as the routine's end";
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
    struct Late : Behaviour {
        Journal seen;
        void LateUpdate() override { seen.push_back("late"); }
        Routine Run() {
            co_await WaitForEndOfFrame();
            seen.push_back("end");
        }
    };
    auto* l = world.CreateObject("l")->AddComponent<Late>();
    // Gives one "late" before the routine exists; the next frame then adds "late" and "end", in
    // that order.
    Step();
    l->StartCoroutine(l->Run());
    Step();
    EXPECT_EQ(l->seen, (Journal{"late", "late", "end"}));
}

TEST_F(RoutineTest, AStartThatWaitsIsARoutine) {
    struct WaitingStart : Behaviour {
        int phase = 0;
        Routine Start() override {
            phase = 1;
            // Start first runs in frame 1, and two more frames of 0.02 seconds make up the wait.
            co_await WaitForSeconds(0.04);
            phase = 2;
        }
    };
    auto* w = world.CreateObject("w")->AddComponent<WaitingStart>();
    Step();
    EXPECT_EQ(w->phase, 1);
    Step(2);
    EXPECT_EQ(w->phase, 2);
}

} // namespace

// Timed waits sit in a queue by due time, apart from the waits checked every frame; what
// comes due in one pass still resumes in start order, each on the frame its time is reached.
TEST_F(RoutineTest, TimedAndFrameWaitsDueTogetherResumeInStartOrder) {
    // One routine per row, started in table order. Frames are counted from the start of the test,
    // and -1 marks a wait that does not end within it.
    struct Case {
        const char* name;
        double seconds; // below zero: a NextFrame wait instead
        int frame;      // the frame it resumes on
    };
    const Case cases[] = {
        {"late", 0.1, 5},  {"frame", -1, 1}, {"early", 0.02, 1}, {"same", 0.1, 5},
        {"real", 0.06, 3}, {"zero", 0.0, 1}, {"never", 1e9, -1}, {"mid", 0.04, 2},
    };
    Journal order;
    for (const Case& c : cases)
        runner->StartCoroutine([](const Case& c, Journal& order) -> Routine {
            // The wait is chosen by the row: negative seconds mean NextFrame, the row named "real"
            // waits in real time, and the rest use scaled time.
            if (c.seconds < 0)
                co_await NextFrame();
            else if (std::string_view(c.name) == "real")
                co_await WaitForSecondsRealtime(c.seconds);
            else
                co_await WaitForSeconds(c.seconds);
            order.push_back(std::string(c.name) + "@" + std::to_string(Time::frameCount()));
        }(c, order));
    // Taken before stepping, so the expected entries hold whatever the frame count is at this
    // point.
    const std::int64_t start = Time::frameCount();
    Step(6, 0.02f);
    Journal expected;
    // Looping over frames outside and rows inside yields start order within each frame: frame,
    // early and zero in frame 1, mid in 2, real in 3, late and same in 5.
    for (int frame = 1; frame <= 6; ++frame)
        for (const Case& c : cases)
            if (c.frame == frame)
                expected.push_back(std::string(c.name) + "@" + std::to_string(start + frame));
    EXPECT_EQ(order, expected);
}

TEST_F(RoutineTest, ASleepingRoutineStoppedBeforeItsTimeNeverResumesAndLetsGoAtOnce) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    bool resumed = false;
    Coroutine sleeper =
        runner->StartCoroutine([](std::shared_ptr<int> h, bool& resumed) -> Routine {
            co_await WaitForSeconds(0.04);
            resumed = *h == 7;
        }(std::move(held), resumed));
    Coroutine other = runner->StartCoroutine(runner->Timed(0.04));
    runner->StopCoroutine(sleeper);
    EXPECT_TRUE(watch.expired()) << "the stopped routine's frame is gone";
    Step(3, 0.02f);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(other.IsRunning()) << "the routine queued beside it still ran";
    // The wait of 0.04 ends on the second of the three frames, one before the current count.
    EXPECT_EQ(runner->journal.back(), "frame " + std::to_string(Time::frameCount() - 1));
}

TEST_F(RoutineTest, ARoutineStoppedByAnEarlierOneInTheSamePassDoesNotResume) {
    Coroutine victim;
    bool victimRan = false;
    // The victim is passed by reference because it is assigned only after this routine has
    // started; it is read on resuming, by which time it is set.
    runner->StartCoroutine([](Behaviour& owner, Coroutine& victim) -> Routine {
        co_await WaitForSeconds(0.02);
        owner.StopCoroutine(victim);
    }(*runner, victim));
    // Same wait as the stopper but started after it, so both come due in one pass with the stopper
    // first.
    victim = runner->StartCoroutine([](bool& ran) -> Routine {
        co_await WaitForSeconds(0.02);
        ran = true;
    }(victimRan));
    Step(2, 0.02f);
    EXPECT_FALSE(victimRan);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, AWaitOfNaNSecondsNeverEndsAndHoldsUpNoOther) {
    bool nanDone = false;
    runner->StartCoroutine([](bool& done) -> Routine {
        co_await WaitForSeconds(std::numeric_limits<double>::quiet_NaN());
        done = true;
    }(nanDone));
    // The waits run from 0 to 0.08 seconds, at most four frames, so six steps cover them all. Each
    // routine writes two entries, which makes 40. NaN compares false with everything, so in a
    // queue ordered by time it could upset the others.
    for (int i = 0; i < 20; ++i) runner->StartCoroutine(runner->Timed(0.02 * (i % 5)));
    Step(6, 0.02f);
    EXPECT_FALSE(nanDone);
    EXPECT_EQ(runner->journal.size(), 40u) << "every timed routine waited and resumed";
    // The one left is the NaN routine, still waiting.
    EXPECT_EQ(world.routines().Count(), 1u);
}
