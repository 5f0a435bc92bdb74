/*
 * Runs animation state machines, parsed from inline JSON, through fixed 0.02 s frames and checks
 * the state, normalized time, event calls and warnings that result. Each test sets parameters or
 * calls the animator directly, steps the harness, then reads the state back; parameters are acted
 * on when a frame is stepped, while Play and Rebind show at once. A customer is never handed the
 * harness, yet its animator is counted by the harness world's AnimationSystem, so the harness has
 * to exist before any customer is made.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/JsonFields.h"

using namespace engine;
using namespace animtest;

namespace {

// Idle loops; the Pick trigger plays a one-shot of 0.45 s whose event (halfway, 0.225 s)
// calls OnPick(3); at its end it goes back to Idle. Frames are 0.02 s, and no key point
// falls on a frame boundary, so the frame each thing happens in is exact.
constexpr const char* pickController = R"({
    "type": "AnimatorController",
    "parameters": [{"name": "Pick", "type": "Trigger"},
                   {"name": "Walking", "type": "Bool"},
                   {"name": "Done", "type": "Trigger"}],
    "layers": [{"name": "Base Layer", "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
            {"name": "Walk", "clip": {"name": "walk", "length": 0.8, "loop": true}},
            {"name": "Pick", "clip": {"name": "pick", "length": 0.45,
                "events": [{"time": 0.5, "function": "OnPick", "intParameter": 3}]}},
            {"name": "Leave", "clip": {"name": "leave", "length": 1}}],
        "transitions": [
            {"from": "Any State", "to": "Pick", "conditions": [{"parameter": "Pick", "mode": "If"}]},
            {"from": "Pick", "to": "Leave", "conditions": [{"parameter": "Done", "mode": "If"}]},
            {"from": "Pick", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "mode": "If"}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "IfNot"}]}]}]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the harness and its world are
    // there before the customer is made and are still there when it goes.
    TestHarness h;
    std::shared_ptr<AnimatorController> controller = Controller(pickController);
    AnimatedCustomer c{controller};
};

TEST_F(AnimatorTest, TriggerPlaysThePickOnceThenReturnsToIdle) {
    h.Step(5);
    c.animator->SetTrigger("Pick");

    // The frame that enters Pick leaves it at time 0, so a row at frame n is (n - 6) * 0.02 s into
    // the pick: frame 17 is 0.22 s, frame 18 is 0.24 s.
    struct Expected {
        int frame; // frames stepped in total
        const char* state;
        int picks;
    };
    const Expected timeline[] = {
        {5, "Idle", 0},  // before the trigger was set
        {6, "Pick", 0},  // taken in the frame the trigger was set, at normalized time 0
        {17, "Pick", 0}, // 0.22 s into the pick
        {18, "Pick", 1}, // 0.24 s: the event at 0.225 s has fired
        {28, "Pick", 1}, // 0.44 s
        {29, "Idle", 1}, // 0.46 s: exit time 1 (0.45 s) reached
        {80, "Idle", 1}, // the consumed trigger does not start it again
    };
    // Has to match the Step(5) above; the first row then steps 0 frames and checks the state as it
    // stood before any frame saw the trigger.
    int stepped = 5;
    for (const Expected& e : timeline) {
        // Rows hold running totals, so only the difference is stepped; the rows must stay in
        // ascending order.
        h.Step(e.frame - stepped);
        stepped = e.frame;
        SCOPED_TRACE(e.frame);
        EXPECT_EQ(c.State(), e.state);
        EXPECT_EQ(c.customer->Count("OnPick"), e.picks);
    }
    // Compares the whole call list, so a wrong argument or an extra call fails even where the
    // counts above agree.
    EXPECT_EQ(c.customer->calls, std::vector<std::string>{"OnPick 3"});
}

TEST_F(AnimatorTest, StateInfoReportsTimeLengthAndSpeed) {
    c.animator->speed = 2;
    h.Step(10); // 0.2 s at double speed into the 1 s loop
    const AnimatorStateInfo info = c.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    // A state answers to its short name or to the name with its layer in front; the cut-off name
    // below shows that a mere prefix does not match.
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Pick"));
    EXPECT_FALSE(info.IsName("Base Layer.Idl"));
    EXPECT_NEAR(info.normalizedTime, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FLOAT_EQ(info.speed, 2.0f);
    EXPECT_TRUE(info.loop);

    h.Step(40); // 1.0 s more at double speed: the loop count shows in the integer part
    // Fifty frames in all: 50 * 0.02 s * speed 2 = 2.0 lengths of the 1 s clip. Normalized time is
    // not wrapped at 1 for a loop.
    EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-3f);
    EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(1).name.empty()); // no such layer
}

TEST_F(AnimatorTest, BoolSwitchesBothWaysAndHoldsTheState) {
    c.animator->SetBool("Walking", true);
    h.Step();
    EXPECT_EQ(c.State(), "Walk");
    EXPECT_TRUE(c.animator->GetBool("Walking"));
    h.Step(20); // still true: no transition back, and the walk is not restarted
    EXPECT_EQ(c.State(), "Walk");
    // The frame that entered Walk added no time, so only the 20 later ones count: 0.4 s of a 0.8 s
    // clip is 0.5. A restart on the way would leave a smaller value.
    EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 20 * 0.02f / 0.8f,
                1e-4f);
    c.animator->SetBool("Walking", false);
    h.Step();
    EXPECT_EQ(c.State(), "Idle");
}

// A trigger is a flag and not a counter: setting it twice before a frame still gives one pick.
TEST_F(AnimatorTest, TriggerIsConsumedOnceHoweverOftenItIsSet) {
    c.animator->SetTrigger("Pick");
    c.animator->SetTrigger("Pick");
    h.Step();
    EXPECT_EQ(c.State(), "Pick");
    // 2 s is long enough for the 0.45 s pick to end and for a second one, had it been queued, to
    // fire its event too.
    h.Step(100);
    EXPECT_EQ(c.State(), "Idle");
    EXPECT_EQ(c.customer->Count("OnPick"), 1);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    c.animator->SetTrigger("Pick");
    c.animator->ResetTrigger("Pick");
    // No frame ran between set and reset, so the trigger was never seen; five frames would be
    // enough to show a pick that had started.
    h.Step(5);
    EXPECT_EQ(c.State(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatUsesIt) {
    // Done is only tested from Pick: set while idle, it stays set and cuts the next pick short.
    c.animator->SetTrigger("Done");
    h.Step(10);
    EXPECT_EQ(c.State(), "Idle");
    c.animator->SetTrigger("Pick");
    // Both triggers are set now, yet this frame stops at Pick; Done is acted on in the next one,
    // so the two transitions are not chained within a frame.
    h.Step();
    EXPECT_EQ(c.State(), "Pick");
    h.Step();
    EXPECT_EQ(c.State(), "Leave");
}

TEST_F(AnimatorTest, AnyStateDoesNotRestartTheStateItLeadsTo) {
    c.animator->SetTrigger("Pick");
    h.Step(3);
    c.animator->SetTrigger("Pick"); // while already picking: held, not a restart
    h.Step();
    // Frame 1 enters Pick at time 0 and the next three add 0.06 s, which is 0.133 of the 0.45 s
    // clip. A restart by the second trigger would read 0 here.
    EXPECT_NEAR(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 3 * 0.02f / 0.45f,
                1e-4f);
}

TEST_F(AnimatorTest, EventCanSetAParameterActedOnInTheSameFrame) {
    c.customer->onPick = Customer::OnPickAction::SetTrigger; // sets Done from OnPick
    c.animator->SetTrigger("Pick");
    // One frame to enter at time 0 and eleven of 0.02 s.
    h.Step(12);
    EXPECT_EQ(c.State(), "Pick"); // 0.22 s: before the event
    // This frame moves from 0.22 s to 0.24 s and so passes the event at 0.225 s. Leave can be
    // reached within it only if events fire before the conditions are tested; the other order
    // would need one more frame.
    h.Step();
    EXPECT_EQ(c.State(), "Leave");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndRebindStartsOver) {
    c.animator->Play("Walk", 0, 0.5f);
    // Read without stepping: Play does not wait for a frame as a transition does.
    EXPECT_EQ(c.State(), "Walk");
    EXPECT_FLOAT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // Set only so that the check below can show Rebind putting parameters back to their defaults,
    // along with the state.
    c.animator->SetBool("Walking", true);
    c.animator->Rebind();
    EXPECT_EQ(c.State(), "Idle");
    EXPECT_FALSE(c.animator->GetBool("Walking"));

    // Emptied so that the count below holds nothing but the warning from the unknown state name,
    // which leaves the current state alone.
    h.log.Clear();
    c.animator->Play("Fly");
    EXPECT_EQ(c.State(), "Idle");
    EXPECT_EQ(h.log.Count(LogType::Warning), 1u);
}

TEST_F(AnimatorTest, WrongParameterNameOrTypeWarnsAndChangesNothing) {
    c.animator->SetBool("Walkin", true);
    c.animator->SetBool("Pick", true); // a trigger, not a bool
    c.animator->SetFloat("Walking", 1);
    // One warning per bad call: an unknown name, a trigger set as a bool and a bool set as a
    // float.
    EXPECT_EQ(h.log.Count(LogType::Warning), 3u);
    // A frame is needed to prove that nothing was stored: had the second call set the trigger,
    // this step would move to Pick.
    h.Step();
    EXPECT_EQ(c.State(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndEnablingStartsAgain) {
    c.animator->SetTrigger("Pick");
    // Only 0.04 s into the pick, well before its event at 0.225 s.
    h.Step(3);
    c.animator->SetEnabled(false);
    // 1 s would carry a running pick past its event, so a count of 0 shows that time stood still.
    h.Step(50);
    EXPECT_EQ(c.customer->Count("OnPick"), 0);
    c.animator->SetEnabled(true); // not kept on disable: back to the default state
    EXPECT_EQ(c.State(), "Idle");

    c.animator->keepStateOnDisable = true;
    c.animator->SetTrigger("Pick");
    h.Step(3);
    // Switching the whole object off and on counts as a disable too; with the flag set the pick
    // survives it, where the first half fell back to Idle.
    c.object->SetActive(false);
    c.object->SetActive(true);
    EXPECT_EQ(c.State(), "Pick");
}

// ---- exit times --------------------------------------------------------------------------

constexpr const char* exitController = R"({
    "parameters": [{"name": "Go", "type": "Bool"}],
    "layers": [{"states": [
            {"name": "Loop", "clip": {"length": 1, "loop": true}},
            {"name": "Shot", "clip": {"length": 0.1}},
            {"name": "After", "clip": {"length": 1}}],
        "transitions": [
            {"from": "Loop", "to": "After", "hasExitTime": true, "exitTime": 0.55,
             "conditions": [{"parameter": "Go", "mode": "If"}]},
            {"from": "Shot", "to": "After", "hasExitTime": true, "exitTime": 1,
             "conditions": [{"parameter": "Go", "mode": "If"}]}]}]
})";

TEST(AnimatorExitTime, LoopLeavesOnlyAsItPassesTheExitTime) {
    TestHarness h;
    const auto controller = Controller(exitController);
    // The layer names no default state, so the animator starts in the first one listed, Loop.
    AnimatedCustomer c(controller);
    h.Step(35); // 0.70: this loop's exit point has gone by
    c.animator->SetBool("Go", true);
    // 77 frames in all. Go has been true since 0.70, but a loop's exit point counts only in the
    // frame that crosses it, and the next crossing is at 1.55.
    h.Step(42); // 1.54
    EXPECT_EQ(c.State(), "Loop");
    h.Step(); // 1.56: the next loop's pass over 0.55
    EXPECT_EQ(c.State(), "After");
}

TEST(AnimatorExitTime, FinishedOneShotLeavesWhenItsConditionComesTrue) {
    TestHarness h;
    const auto controller = Controller(exitController);
    AnimatedCustomer c(controller);
    c.animator->Play("Shot");
    // 0.4 s of a 0.1 s clip: normalized time runs on past 1 to about 4 even though the clip does
    // not loop. The check below uses 3.9 to leave room for rounding.
    h.Step(20);
    EXPECT_EQ(c.State(), "Shot");
    EXPECT_GT(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.9f);
    // Unlike a loop, a one-shot that has passed its exit time stays free to leave, so the
    // condition may come true at any later frame.
    c.animator->SetBool("Go", true);
    h.Step();
    EXPECT_EQ(c.State(), "After");
}

// ---- condition modes ---------------------------------------------------------------------

struct ConditionCase {
    // Written into the JSON and also used to choose the setter, so the two cannot disagree within
    // a row.
    const char* type;
    const char* mode;
    float threshold;
    float value; // given to the parameter as a bool, float or int by its type
    bool taken;
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, TransitionFollowsTheCondition) {
    const ConditionCase& k = GetParam();
    // The smallest controller that can switch: neither state has a clip and the transition has no
    // exit time, so the condition alone decides. A is listed first and is where the animator
    // starts.
    const Json document = {
        {"parameters", {{{"name", "P"}, {"type", k.type}}}},
        {"layers",
         {{{"states", {{{"name", "A"}}, {{"name", "B"}}}},
           {"transitions",
            {{{"from", "A"},
              {"to", "B"},
              {"conditions",
               {{{"parameter", "P"}, {"mode", k.mode}, {"threshold", k.threshold}}}}}}}}}}};
    const auto controller = AnimatorController::FromJson(MakeJsonDocument(document));
    TestHarness h;
    AnimatedCustomer c(controller);
    const std::string type = k.type;
    // The setter has to match the declared type, since a mismatched one only warns and changes
    // nothing; rows that expect no transition would then pass for the wrong reason.
    if (type == "Bool")
        c.animator->SetBool("P", k.value != 0);
    else if (type == "Float")
        c.animator->SetFloat("P", k.value);
    else
        c.animator->SetInteger("P", static_cast<int>(k.value));
    h.Step();
    EXPECT_EQ(c.State(), k.taken ? "B" : "A");
}

// Greater and Less are strict, which the rows with value equal to threshold pin down. Those rows
// use 0.5 and 1, which a float holds exactly, so rounding cannot tip them.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditions,
                         ::testing::Values(ConditionCase{"Bool", "If", 0, 1, true},
                                           ConditionCase{"Bool", "If", 0, 0, false},
                                           ConditionCase{"Bool", "IfNot", 0, 0, true},
                                           ConditionCase{"Bool", "IfNot", 0, 1, false},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.6f, true},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.5f, false},
                                           ConditionCase{"Float", "Less", 0.5f, 0.4f, true},
                                           ConditionCase{"Float", "Less", 0.5f, 0.5f, false},
                                           ConditionCase{"Int", "Greater", 1, 2, true},
                                           ConditionCase{"Int", "Less", 1, 1, false},
                                           ConditionCase{"Int", "Equals", 2, 2, true},
                                           ConditionCase{"Int", "Equals", 2, 3, false},
                                           ConditionCase{"Int", "NotEqual", 2, 3, true},
                                           ConditionCase{"Int", "NotEqual", 2, 2, false}));

// ---- the system --------------------------------------------------------------------------

TEST(AnimationSystem, EvaluatesEnabledAnimatorsOnlyAndForgetsDestroyedOnes) {
    TestHarness h;
    const auto controller = Controller(pickController);
    AnimatedCustomer a(controller), b(controller);
    AnimationSystem* system = h.world.GetSystem<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    // Both animators are counted before any frame has run.
    EXPECT_EQ(system->AnimatorCount(), 2u);
    b.object->SetActive(false);
    h.Step(10);
    EXPECT_NEAR(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    b.object->SetActive(true);
    // Exactly 0: the ten frames left no time on the inactive animator, and switching it on starts
    // the default state afresh.
    EXPECT_EQ(b.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Destroy(a.object);
    // The count is read a frame after Destroy; b is active again and is the one that remains.
    // Nothing may use a's animator from here on.
    h.Step();
    EXPECT_EQ(system->AnimatorCount(), 1u);
}

} // namespace
