/*
 * Checks the two kinds of listener an ActionEvent holds: persistent calls, stored as data with a
 * target handle, a method name and an argument, and runtime listeners, which are plain callables.
 * Persistent calls reach a component through the methods it registers in Reflect. The Panel here
 * writes down each call it receives, and the tests compare that list after Invoke. Tests that
 * destroy a target or owner step a frame before invoking again, because destruction is deferred.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/ActionEvent.h"

using namespace engine;
using namespace enginetest;

namespace {

class Panel : public Behaviour {
public:
    std::vector<std::string> calls;
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        // The name given here is the one a PersistentCall must carry, and the lambda's parameters
        // set which argument kind fits: none for Close, an int for SetPage.
        v.Method("Close", [this] { calls.push_back("Close"); });
        v.Method("SetPage",
                 [this](int page) { calls.push_back("SetPage " + std::to_string(page)); });
    }
};

class ActionEventTest : public ::testing::Test, public WorldFixture {
protected:
    // Initialised in order: the world comes from the WorldFixture base and is ready first, and the
    // panel needs the object.
    GameObject* go = world.CreateObject("panel");
    Panel* panel = go->AddComponent<Panel>();

    // `arg` counts only for the Int kind; other kinds leave it at 0. The target is a handle, so
    // the call can outlive the panel and find it gone.
    PersistentCall Call(std::string method, PersistentCall::Argument kind, int arg = 0) {
        PersistentCall call;
        call.target = Handle<Object>(panel);
        call.method = std::move(method);
        call.argument = kind;
        call.intArgument = arg;
        return call;
    }
};

TEST_F(ActionEventTest, PersistentCallsRunBeforeRuntimeListeners) {
    ActionEvent<> onClick;
    onClick.AddPersistentCall(Call("SetPage", PersistentCall::Argument::Int, 3));
    onClick.AddListener([&] { panel->calls.push_back("runtime"); });
    onClick.Invoke();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"SetPage 3", "runtime"}));
}

TEST_F(ActionEventTest, AListenerBoundToAnOwnerDiesWithIt) {
    ActionEvent<> onClick;
    GameObject* owner = world.CreateObject("listener");
    int calls = 0;
    onClick.AddListener(*owner, [&] { ++calls; });
    onClick.AddListener([&] { calls += 10; }); // unbound: stays
    onClick.Invoke();
    Destroy(owner);
    // The owner's listener goes only once the owner is really destroyed, at the end of this frame.
    Step();
    onClick.Invoke();
    // The first Invoke adds 1 and 10, the second only 10.
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(onClick.RuntimeListenerCount(), 1u);
}

TEST_F(ActionEventTest, RemoveAllListenersKeepsTheSceneCalls) {
    ActionEvent<> onClick;
    onClick.AddPersistentCall(Call("Close", PersistentCall::Argument::Void));
    onClick.AddListener([&] { panel->calls.push_back("runtime"); });
    // Clears what code added at run time; calls stored as data stay.
    onClick.RemoveAllListeners();
    onClick.Invoke();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Close"}));
}

TEST_F(ActionEventTest, BadCallsAreLoggedNotFatal) {
    LogCapture log;
    ActionEvent<> onClick;
    onClick.AddPersistentCall(Call("Missing", PersistentCall::Argument::Void));
    onClick.AddPersistentCall(Call("Close", PersistentCall::Argument::Int)); // wrong argument kind
    onClick.Invoke();
    // One error for the unknown name and one for an Int argument to a method that takes none. Both
    // are logged by a single Invoke, so the first bad call does not stop the next.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    Destroy(go);
    Step();
    onClick.Invoke(); // target gone
    // The handle is empty after the step, and invoking must report that instead of using the old
    // pointer.
    EXPECT_TRUE(log.Contains("gone"));
}

TEST_F(ActionEventTest, SetActiveOnAGameObjectTarget) {
    ActionEvent<> onClick;
    PersistentCall call;
    call.target = Handle<Object>(go);
    // Here the target is the GameObject itself, with no component or registered method of the
    // test's own involved.
    call.method = "SetActive";
    call.argument = PersistentCall::Argument::Bool;
    call.boolArgument = false;
    onClick.AddPersistentCall(call);
    onClick.Invoke();
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(ActionEventTest, InstantiateCopiesSceneCallsAndRetargetsThem) {
    struct Button : Behaviour {
        ActionEvent<> onClick;
        void Reflect(FieldVisitor& v) override {
            Behaviour::Reflect(v);
            v("onClick", onClick);
        }
    };
    GameObject* templ = world.CreateTemplateObject("t");
    auto* templPanel = templ->AddComponent<Panel>();
    auto* button = templ->AddComponent<Button>();
    PersistentCall call;
    // Points at a component inside the template. In a copy it has to point at the copy's own
    // Panel, or every copy would drive the template.
    call.target = Handle<Object>(templPanel);
    call.method = "Close";
    button->onClick.AddPersistentCall(call);
    button->onClick.AddListener([] {});

    GameObject* copy = world.Instantiate(*templ);
    auto* copied = copy->GetComponent<Button>();
    // The empty listener added above belongs to the template's event alone; runtime listeners are
    // not copied.
    EXPECT_EQ(copied->onClick.RuntimeListenerCount(), 0u);
    copied->onClick.Invoke();
    EXPECT_EQ(copy->GetComponent<Panel>()->calls, (std::vector<std::string>{"Close"}));
    // Shows that the call moved to the copy and did not reach both panels.
    EXPECT_TRUE(templPanel->calls.empty());
}

} // namespace
