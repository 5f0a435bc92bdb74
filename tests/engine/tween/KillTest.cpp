/*
 * Checks what is left behind when a tween is stopped: the value it reached, which callbacks ran
 * and in what frame, and whether its handle still counts as active. The tests step a world frame
 * by frame, 32 frames to the second, and callbacks made with Note add entries such as kill@8 to a
 * shared journal. Explicit kills run OnKill, and completing runs OnComplete before it, whereas
 * destroying the target runs neither. Later tests stop tweens from inside other tweens' callbacks,
 * where creation order decides who has already moved. The last ones await a tween from a routine.
 */
#include "TweenFixture.h"

using namespace engine;
using namespace tweentest;

namespace {

class KillTest : public TweenTest {
public:
    // Both endings are recorded, so the journal shows their order as well as whether they
    // happened.
    Tween Journaled(float end, float duration) {
        return TweenValue(end, duration).OnComplete(Note("complete")).OnKill(Note("kill"));
    }
};

// What each way of stopping a quarter-played tween leaves behind.
struct StopCase {
    const char* name;
    // Takes the tween and its target, because some ways of stopping go through the handle and
    // others through the object.
    std::function<void(Tween&, GameObject&)> stop;
    float value;
    std::vector<std::string> journal;
};

// GoogleTest finds this by argument lookup and uses it in messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopTest : public KillTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, ValueAndCallbacks) {
    GameObject* go = world.CreateObject("target");
    // The tween drives a plain float, so it has to be tied to the object by hand for KillTweensOf
    // and IsTweening to find it.
    Tween t = Journaled(8.0f, 1.0f).SetTarget(*go);
    Step(8);
    GetParam().stop(t, *go);
    EXPECT_FLOAT_EQ(value, GetParam().value);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(IsTweening(*go));
    GetParam().stop(t, *go); // a second stop does nothing more
    // 24 frames of the tween were left, so 40 would show a tween that was still running. The
    // journal is compared only afterwards, to catch a callback that fires twice.
    Step(40);
    EXPECT_FLOAT_EQ(value, GetParam().value);
    EXPECT_EQ(journal, GetParam().journal);
}

// At frame 8 of 32 the value is a quarter of 8, so a plain kill leaves 2 and a completing one
// jumps to 8.
INSTANTIATE_TEST_SUITE_P(
    Ways, StopTest,
    ::testing::Values(
        StopCase{"Kill", [](Tween& t, GameObject&) { t.Kill(); }, 2.0f, {"kill@8"}},
        StopCase{"KillCompleting",
                 [](Tween& t, GameObject&) { t.Kill(true); },
                 8.0f,
                 {"complete@8", "kill@8"}},
        StopCase{"Complete",
                 [](Tween& t, GameObject&) { t.Complete(); },
                 8.0f,
                 {"complete@8", "kill@8"}},
        StopCase{
            "KillTweensOf", [](Tween&, GameObject& go) { KillTweensOf(go); }, 2.0f, {"kill@8"}},
        StopCase{"KillTweensOfCompleting",
                 [](Tween&, GameObject& go) { KillTweensOf(go, true); },
                 8.0f,
                 {"complete@8", "kill@8"}},
        StopCase{"KillAll", [](Tween&, GameObject&) { KillAllTweens(); }, 2.0f, {"kill@8"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillTest, CompleteDuringTheDelayReadsTheStartFirst) {
    value = 3.0f;
    Tween t = TweenValue(2.0f, 1.0f).SetDelay(5.0f).SetRelative();
    Step();
    // The delay is still running, so the start has not been read yet. Completing must read 3 first
    // and then add the relative 2 to reach 5.
    t.Complete();
    EXPECT_EQ(value, 5.0f);
}

TEST_F(KillTest, KillAllCompletingFinishesEveryTween) {
    float other = 0;
    Journaled(8.0f, 1.0f);
    To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    Step(2);
    // The return value counts the tweens that were stopped.
    EXPECT_EQ(TweenSystem::Current().KillAll(true), 2);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

TEST_F(KillTest, DestroyedTargetKillsSilently) {
    GameObject* go = world.CreateObject("sign");
    int updates = 0;
    Tween t = Journaled(8.0f, 1.0f).SetTarget(*go).OnUpdate([&] { ++updates; });
    Tween move = TweenMove(go->transform(), Vector3(5, 0, 0), 1.0f).OnKill(Note("move kill"));
    Step(2);
    // Destroy takes effect at the end of the next frame, so the tween gets a third update before
    // it goes.
    Destroy(go);
    Step(); // still alive this frame, freed at its end
    EXPECT_EQ(updates, 3);
    Step(3);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

TEST_F(KillTest, CallbackMayDestroyTheObjectOtherTweensMove) {
    GameObject* go = world.CreateObject("box");
    Transform* transform = &go->transform();
    // The first tween frees the object mid-pass; the second must notice before writing.
    TweenMoveX(*transform, 5.0f, 1.0f).OnUpdate([&] {
        // DestroyImmediate frees the object during the tween pass. The tweens on Y and scale were
        // created later, so they come after this one in the same frame and would write to freed
        // memory if they did not check.
        if (Frame() == 3) world.DestroyImmediate(go);
    });
    Tween second = TweenMoveY(*transform, 5.0f, 1.0f).OnKill(Note("second kill"));
    Tween third = TweenScale(*transform, 2.0f, 1.0f);
    Step(3);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(third.IsActive());
    EXPECT_TRUE(journal.empty());
    Step(3);
}

TEST_F(KillTest, OnCompleteMayDestroyItsTargetAndStartAnotherTween) {
    GameObject* go = world.CreateObject("popup");
    Tween next;
    float other = 0;
    TweenScale(go->transform(), 0.0f, 0.25f).OnComplete([&] {
        Destroy(go);
        next = To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.25f);
    });
    Step(8);
    ASSERT_TRUE(next.IsValid());
    // A tween started inside a callback is not advanced in the pass that created it, so it plays
    // its full eight frames from the next one.
    EXPECT_EQ(next.Elapsed(), 0.0f);
    Step(8);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(world.Roots().size(), 0u);
}

TEST_F(KillTest, KillingFromOnUpdateStopsAtOnce) {
    float other = 0;
    // Declared before they are assigned because the callback captures both by reference and uses
    // the handles in frame 4.
    Tween self, later;
    self = Journaled(8.0f, 1.0f).OnUpdate([&] {
        if (Frame() == 4) {
            self.Kill();
            later.Kill(); // its turn comes after this one: it must not move this frame
        }
    });
    later = To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnKill(Note("later kill"));
    Step(4);
    // The first tween had already moved in frame 4, giving 8 * 4/32 = 1, while the later one stops
    // at its third frame.
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(other, 3.0f / 32.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"kill@4", "later kill@4"}));
    Step(4);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(other, 3.0f / 32.0f);
}

TEST_F(KillTest, KillTweensOfDuringOnCompleteOfAnotherTween) {
    GameObject* go = world.CreateObject("shelf");
    // It lasts one frame and was created first, so it completes before the other tween has its
    // turn.
    Tween a = TweenValue(1.0f, kFrame).OnComplete([&] { KillTweensOf(*go); });
    Tween b = TweenMove(go->transform(), Vector3(1, 0, 0), 1.0f);
    Step();
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(go->transform().position(), Vector3::zero); // killed before its first move
}

TEST_F(KillTest, HandlesOutliveTheWorld) {
    Tween t;
    {
        World other;
        // Declared after the world, so it is destroyed first and the world is no longer current
        // when it goes. The handle outside the block then refers to a tween whose world is gone.
        ScopedWorld inner(other);
        GameObject* go = other.CreateObject("temp");
        t = TweenMove(go->transform(), Vector3(1, 1, 1), 1.0f).OnComplete(Note("complete"));
        other.Step(kFrame);
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true); // must not touch the freed transform
    t.Complete();
    EXPECT_TRUE(journal.empty());
}

// ---- awaiting from a routine -------------------------------------------------------------

class Waiter : public Behaviour {
public:
    // Must be set before the first step, since Start calls it.
    std::function<Tween()> make;
    Tween tween;
    // Stays at -1 until the await returns, so the tests can tell waiting from resumed.
    std::int64_t resumedAt = -1;

protected:
    Routine Start() override {
        tween = make();
        co_await tween;
        resumedAt = World::Current().clock().frameCount;
    }
};

TEST_F(KillTest, ARoutineAwaitsCompletion) {
    GameObject* go = world.CreateObject("waiter");
    auto* waiter = go->AddComponent<Waiter>();
    waiter->make = [this] { return TweenValue(1.0f, 0.25f); };
    Step(); // Start made the tween in frame 1; it plays frames 2..9
    Step(8);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(waiter->resumedAt, -1); // routines run before tweens within a frame
    Step();
    EXPECT_EQ(waiter->resumedAt, 10);
}

TEST_F(KillTest, ARoutineAwaitingAnEndlessTweenResumesWhenItIsKilled) {
    GameObject* go = world.CreateObject("waiter");
    auto* waiter = go->AddComponent<Waiter>();
    waiter->make = [this] { return TweenValue(1.0f, 0.25f).SetLoops(-1); };
    Step(50);
    EXPECT_EQ(waiter->resumedAt, -1);
    // Killed between frames 50 and 51, so the routine sees it on its next turn, in frame 51. A
    // kill ends the wait just as completion does.
    waiter->tween.Kill();
    Step();
    EXPECT_EQ(waiter->resumedAt, 51);
}

} // namespace
