/*
 * Checks when listeners run and stop running, and how work from another thread reaches the main
 * one. Most tests append to a local log or counter from inside handlers, then compare it after
 * raising the event, so both order and number of calls are visible. The dispatcher tests do the
 * same with queued actions, run either by draining directly or by stepping a world.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Recorder.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadDispatcher.h"

using namespace engine;
using namespace enginetest;

namespace {

TEST(Event, CallsInSubscriptionOrderAndNothingWithoutListeners) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Invoke(1); // no listener: nothing happens
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, UnsubscribeFromInsideAHandler) {
    Event<> event;
    std::vector<std::string> calls;
    // Captured by reference, because the first handler is subscribed before this token is assigned
    // and reads it only when raised. On the second raise the token is already removed, and
    // unsubscribing it again changes nothing.
    EventToken second = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second); // removed before its turn in this very raise
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    EventToken self = 0;
    self = event.Subscribe([&] {
        calls.push_back("self");
        event.Unsubscribe(self);
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first"}));
}

TEST(Event, ListenerAddedDuringARaiseWaitsForTheNext) {
    Event<> event;
    int late = 0;
    // The second raise adds one more listener, which again has to wait, so late ends at 1 and not
    // 2.
    event.Subscribe([&] { event.Subscribe([&] { ++late; }); });
    event.Invoke();
    EXPECT_EQ(late, 0);
    event.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(Event, ScopedSubscriptionEndsWithItsOwnerAndMayOutliveTheEvent) {
    int calls = 0;
    // Declared outside the event's block so that it is still holding a subscription when the event
    // is destroyed.
    ScopedSubscription outlives;
    {
        Event<> event;
        {
            ScopedSubscription s = event.SubscribeScoped([&] { ++calls; });
            event.Invoke();
        }
        event.Invoke();
        outlives = event.SubscribeScoped([&] { ++calls; });
    }
    outlives.Reset(); // the event is gone: nothing to touch
    EXPECT_EQ(calls, 1);
}

TEST(Event, ListenerOwnedByADestroyedObjectIsNeverCalled) {
    WorldFixture f;
    Event<> event;
    GameObject* go = f.world.CreateObject("listener");
    int calls = 0;
    event.Subscribe(*go, [&] { ++calls; });
    event.Invoke();
    Destroy(go);
    f.Step();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasListeners());
}

TEST(MainThreadDispatcher, RunsQueuedActionsInOrderOnDrain) {
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) dispatcher.Enqueue([&order, i] { order.push_back(i); });
    });
    // Joining first guarantees that all three actions are queued, so an empty order shows that
    // Enqueue ran none of them on the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    dispatcher.Drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(MainThreadDispatcher, ActionQueuedWhileDrainingWaitsAFrame) {
    WorldFixture f;
    int ran = 0;
    f.world.dispatcher().Enqueue([&] {
        ++ran;
        f.world.dispatcher().Enqueue([&] { ++ran; });
    });
    f.Step();
    EXPECT_EQ(ran, 1);
    f.Step();
    EXPECT_EQ(ran, 2);
}

} // namespace
