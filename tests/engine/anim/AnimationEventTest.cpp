/*
 * Plays short clips on customers and checks which methods their events call, with what argument
 * and on which frame. Event times are fractions of the clip's length, and frames are 0.02 s long,
 * the first one at time 0. Each test builds its controller from JSON, starts a harness, adds
 * customers and steps frames, then reads the calls that Customer recorded. The last test lets an
 * event destroy the very object being animated.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"

using namespace engine;
using namespace animtest;

namespace {

TEST(AnimationEvents, LoopingClipFiresEachEventOncePerPass) {
    // 0.3 s loop: "Step" at its start, "Say" halfway; 50 frames are 1.0 s, so the start has
    // been passed at 0, 0.3, 0.6 and 0.9 s and the middle at 0.15, 0.45 and 0.75 s.
    const auto controller = Controller(R"({"layers": [{"states": [{"name": "Walk", "clip": {
        "length": 0.3, "loop": true,
        "events": [{"time": 0.5, "function": "Say", "stringParameter": "hello"},
                   {"time": 0, "function": "Step"}]}}]}]})");
    TestHarness h;
    AnimatedCustomer c(controller);
    h.Step();
    EXPECT_EQ(c.customer->calls, std::vector<std::string>{"Step"});
    // With the first frame at 0, fifty frames end at 0.98 s: the start at 0.9 s has been passed,
    // the middle at 1.05 s has not.
    h.Step(49);
    EXPECT_EQ(c.customer->Count("Step"), 4);
    EXPECT_EQ(c.customer->Count("Say hello"), 3);
}

TEST(AnimationEvents, ParameterFollowsTheMethodsArgumentAndMissingMethodsWarn) {
    const auto controller = Controller(R"({"layers": [{"states": [{"name": "S", "clip": {
        "length": 0.1,
        "events": [{"time": 0.1, "function": "OnPick", "intParameter": 7, "floatParameter": 2},
                   {"time": 0.2, "function": "Lean", "floatParameter": 0.25, "intParameter": 1},
                   {"time": 0.3, "function": "Say", "stringParameter": "thanks"},
                   {"time": 0.4, "function": "Step", "stringParameter": "ignored"},
                   {"time": 0.5, "function": "Wave"}]}}]}]})");
    TestHarness h;
    AnimatedCustomer c(controller);
    // Five frames reach 0.08 s, past the last event at 0.5 x 0.1 = 0.05 s.
    h.Step(5);
    // OnPick takes the int and Lean the float though both are set, and Step ignores the text. No
    // method is called Wave, which costs one warning.
    EXPECT_EQ(c.customer->calls,
              (std::vector<std::string>{"OnPick 7", "Lean 0.25", "Say thanks", "Step"}));
    EXPECT_TRUE(h.log.Contains("Wave"));
    EXPECT_EQ(h.log.Count(LogType::Warning), 1u);
}

TEST(AnimationEvents, EveryComponentWithTheMethodIsCalled) {
    const auto controller = Controller(R"({"layers": [{"states": [{"name": "S", "clip": {
        "events": [{"time": 0, "function": "Step"}]}}]}]})");
    TestHarness h;
    AnimatedCustomer c(controller);
    Customer* second = c.object->AddComponent<Customer>();
    h.Step();
    EXPECT_EQ(c.customer->Count("Step"), 1);
    EXPECT_EQ(second->Count("Step"), 1);
}

// OnPick destroys the customer; "Say" comes right after it in the same frame and must not run.
class DestroyingEvent : public ::testing::TestWithParam<Customer::OnPickAction> {};

TEST_P(DestroyingEvent, StopsTheAnimatorSafely) {
    const auto controller = Controller(R"({
        "parameters": [{"name": "Pick", "type": "Trigger"}],
        "layers": [{"states": [
            {"name": "Idle", "clip": {"loop": true}},
            {"name": "Pick", "clip": {"length": 0.45, "events": [
                {"time": 0.5, "function": "OnPick"}, {"time": 0.51, "function": "Say"}]}}],
            "transitions": [
                {"from": "Any State", "to": "Pick", "conditions": [{"parameter": "Pick", "mode": "If"}]},
                {"from": "Pick", "to": "Idle", "hasExitTime": true, "exitTime": 0.5}]}]})");
    TestHarness h;
    AnimatedCustomer doomed(controller), other(controller);
    doomed.customer->onPick = GetParam();
    // Handles turn false once their object is gone, so they can be asked after the destruction,
    // when the raw pointers in doomed must not be used.
    const Handle<Customer> customer(doomed.customer);
    const Handle<GameObject> object(doomed.object);
    doomed.animator->SetTrigger("Pick");
    other.animator->SetTrigger("Pick");

    // The first frame enters Pick, so twelve frames bring it to 0.22 s. OnPick is due at 0.5 x
    // 0.45 = 0.225 s and Say at 0.51 x 0.45 = 0.2295 s, so both fall in the next frame, together
    // with the exit time.
    h.Step(12);
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->calls, std::vector<std::string>{});
    if (GetParam() == Customer::OnPickAction::Destroy) {
        // Still there until the end of the frame, with no further call made on it.
        struct Watch : WorldSystem {
            Handle<Customer> customer;
            std::vector<std::string> seen;
            // Copies the calls after the frame's events have run and before the object is removed;
            // once the step is over there is no customer left to ask.
            void LateUpdate() override {
                if (customer) seen = customer->calls;
            }
        };
        auto watch = std::make_unique<Watch>();
        watch->customer = customer;
        Watch& w = *watch;
        h.world.AddSystem(std::move(watch));
        h.Step();
        EXPECT_EQ(w.seen, std::vector<std::string>{"OnPick 0"});
    } else {
        h.Step();
    }
    EXPECT_FALSE(object);
    // The other customer, evaluated after the destroyed one, carried on normally.
    EXPECT_EQ(other.customer->calls, (std::vector<std::string>{"OnPick 0", "Say "}));
    EXPECT_EQ(other.State(), "Idle");
    h.Step(10);
    // The destroyed animator has left the system and the other one remains.
    EXPECT_EQ(h.world.GetSystem<AnimationSystem>()->AnimatorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyingEvent,
                         ::testing::Values(Customer::OnPickAction::Destroy,
                                           Customer::OnPickAction::DestroyImmediate));

} // namespace
