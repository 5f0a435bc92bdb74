/*
 * Plays sequences of small linear tweens and checks both the values they write and the journal of
 * callbacks, whose entries carry the frame they ran in. Most tests share the timeline made by
 * Build, 0.625 s or 20 frames long, and step to frames where a, b and c are at known fractions.
 * The others build their own sequences for joining, nesting, late changes and targets that go
 * away. A tween handed to a sequence is driven by that sequence from then on, which several tests
 * rely on.
 */
#include "TweenFixture.h"

using namespace engine;
using namespace tweentest;

namespace {

class SequenceTest : public TweenTest {
public:
    float a = 0, b = 0, c = 0;

    // The getter and setter hold the target by reference, so the target has to outlive the tween.
    Tween Linear(float& target, float end, float duration) {
        return To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    // a over [0, .25], b over [.25, .5], c inserted over [.125, .375], a pause to .625, and
    // callbacks at 1/16 and at the end.
    Sequence Build() {
        Sequence s = CreateSequence();
        // The order of calls matters: Append and AppendInterval go at the current end, while
        // Insert takes an absolute time. c ends at 0.375, inside the 0.5 already filled, so the
        // interval still starts at 0.5.
        s.Append(Linear(a, 1, 0.25f))
            .Append(Linear(b, 1, 0.25f))
            .Insert(0.125f, Linear(c, 1, 0.25f))
            .AppendInterval(0.125f)
            .AppendCallback(Note("end"))
            .InsertCallback(0.0625f, Note("early"));
        s.OnComplete(Note("complete"));
        return s;
    }
};

TEST_F(SequenceTest, AppendInsertAndCallbacksLandAtTheirTimes) {
    Sequence s = Build();
    EXPECT_FLOAT_EQ(s.Duration(), 0.625f);
    Step(4); // 0.125
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"early@2"}));
    Step(8); // 0.375
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 1.0f);
    Step(8); // 0.625
    EXPECT_EQ(b, 1.0f);
    // The callback at the very end runs before OnComplete, although both fall in frame 20.
    EXPECT_EQ(journal, (std::vector<std::string>{"early@2", "end@20", "complete@20"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedStartValuesAreReadWhenThePlayheadGetsThere) {
    Build();
    Step(4);
    b = 0.5f; // something else moved b before its turn
    Step(8);  // b's tween is half way from 0.5 to 1
    EXPECT_FLOAT_EQ(b, 0.75f);
}

TEST_F(SequenceTest, JoinPlaysWithTheLastAppended) {
    float d = 0;
    Sequence s = CreateSequence();
    // Join starts d together with b at 0.25. It ends at 0.375, before b does, so the total stays
    // 0.5.
    s.Append(Linear(a, 1, 0.25f)).Append(Linear(b, 1, 0.25f)).Join(Linear(d, 1, 0.125f));
    Step(12); // 0.375
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplayCallbacks) {
    Sequence s = Build();
    s.SetLoops(2);
    Step(20 + 4); // 0.125 into the second loop
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f); // rewound to its start value
    EXPECT_EQ(c, 0.0f);
    Step(16);
    // The second loop repeats the first one 20 frames later, so early runs at 2 and again at 22.
    // OnComplete waits for the last loop.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"early@2", "end@20", "early@22", "end@40", "complete@40"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence s = Build();
    s.SetLoops(2, LoopType::Yoyo);
    Step(20 + 8); // the playhead is back at 0.375
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 1.0f);
    Step(12);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    // Going backwards, 0.0625 is passed 18 frames after the turn, at frame 38. The callback at the
    // end runs once, not a second time as the playhead turns round.
    EXPECT_EQ(journal, (std::vector<std::string>{"early@2", "end@20", "early@38", "complete@40"}));
}

TEST_F(SequenceTest, NestedTweensAreNotPlayedOnTheirOwn) {
    Tween inner = Linear(a, 1, 0.25f);
    Sequence s = CreateSequence();
    s.AppendInterval(0.25f).Append(inner);
    Step(8);
    EXPECT_EQ(a, 0.0f); // the system did not move it during the interval
    // The sequence and its nested tween count as one active tween.
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 1u);

    LogCapture log;
    inner.Kill(); // belongs to the sequence
    EXPECT_TRUE(log.Contains("belongs to a sequence"));
    // Frame 12 is 0.375, half way through the 0.25 s tween that began at 0.25: the refused Kill
    // changed nothing.
    Step(4);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, ASequenceCannotChangeOnceItPlays) {
    Sequence s = CreateSequence();
    s.Append(Linear(a, 1, 0.25f));
    // One step is enough for the sequence to count as playing, and from here Append is refused
    // with an error.
    Step();
    LogCapture log;
    Tween late = Linear(b, 1, 0.25f);
    s.Append(late);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
    Step(9);
    EXPECT_EQ(b, 1.0f); // refused, so it played on its own
}

TEST_F(SequenceTest, SequencesNest) {
    Sequence inner = CreateSequence();
    inner.Append(Linear(b, 1, 0.25f)).AppendCallback(Note("inner"));
    Sequence outer = CreateSequence();
    outer.Append(Linear(a, 1, 0.25f)).Append(inner).OnComplete(Note("outer"));
    Step(12);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(4);
    // The inner sequence starts at 0.25 and ends with the outer one at 0.5. Its own callback comes
    // before the outer completion.
    EXPECT_EQ(journal, (std::vector<std::string>{"inner@16", "outer@16"}));
}

TEST_F(SequenceTest, KillingTheSequenceStopsEverythingInIt) {
    Sequence s = Build();
    Step(4);
    s.Kill();
    // Runs past frame 20, where the end callback would have been due.
    Step(20);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"early@2"}));
}

TEST_F(SequenceTest, ANestedTweenWhoseObjectIsGoneIsSkippedSilently) {
    GameObject* go = world.CreateObject("crate");
    Sequence s = CreateSequence();
    s.Append(TweenMove(go->transform(), Vector3(1, 0, 0), 0.25f).OnComplete(Note("move")))
        .Append(Linear(a, 1, 0.25f))
        .OnComplete(Note("complete"));
    Step(2);
    Destroy(go);
    Step(16);
    EXPECT_EQ(a, 1.0f);
    // The destroyed object's tween reports no completion but keeps its 0.25 s slot, so the
    // sequence still ends at frame 16 and not at 8.
    EXPECT_EQ(journal, (std::vector<std::string>{"complete@16"}));
}

TEST_F(SequenceTest, CompletingRunsTheRemainingCallbacks) {
    Sequence s = Build();
    Step(4);
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    // The callback still ahead runs at once, in frame 4, and the one already run is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"early@2", "end@4", "complete@4"}));
}

} // namespace
