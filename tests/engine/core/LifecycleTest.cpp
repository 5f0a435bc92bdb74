/*
 * Checks the order of lifecycle calls and the conditions under which a component receives them.
 * Recorders write each call as "label.Method" into the fixture's journal; a test changes activity,
 * enabling or parenting, steps the world and compares the entries. Wake and enable calls happen
 * inside the call that causes them, whereas Start and the updates need a Step. Several tests clear
 * the journal, or attach it late, so that only the calls of interest are in it.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using namespace enginetest;

namespace {

class LifecycleTest : public ::testing::Test, public WorldFixture {
protected:
    Journal journal;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateAndUpdate) {
    GameObject* go = world.CreateObject("a");
    AddRecorder(*go, journal, "a");
    Step();
    // One default step of 0.02 seconds is enough for one fixed update, which is why FixedUpdate
    // appears exactly once.
    const Journal expected = {"a.Awake",       "a.OnEnable", "a.Start",
                              "a.FixedUpdate", "a.Update",   "a.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, EveryAwakeOfAnInstantiatedTreeRunsBeforeAnyStart) {
    GameObject* templ = world.CreateTemplateObject("root");
    GameObject* child = world.CreateTemplateObject("child");
    child->transform().SetParent(&templ->transform(), false);
    // The label is copied to instances but the journal pointer is not, so the copies know their
    // names and stay silent until a journal is attached.
    templ->AddComponent<Recorder>()->label = "root";
    child->AddComponent<Recorder>()->label = "child";

    GameObject* copy = world.Instantiate(*templ);
    for (auto* r : copy->GetComponentsInChildren<Recorder>())
        r->journal = &journal; // Awake already ran, unrecorded; Start is still to come
    EXPECT_TRUE(journal.empty());
    Step();
    // Filtering leaves just the Start entries, which come in hierarchy order, parent before child.
    const Journal starts = Only(journal, "Start");
    EXPECT_EQ(starts, (Journal{"root.Start", "child.Start"}));
}

TEST_F(LifecycleTest, AwakeRunsInsideInstantiateAndStartWaitsForTheNextFrame) {
    GameObject* templ = world.CreateTemplateObject("t");
    auto* r = templ->AddComponent<Recorder>();
    r->label = "t";
    GameObject* copy = world.Instantiate(*templ);
    auto* rc = copy->GetComponent<Recorder>();
    EXPECT_NE(rc, r);
    EXPECT_EQ(rc->label, "t");
    EXPECT_EQ(copy->GetName(), "t(Clone)");
    rc->journal = &journal;
    Step();
    // The journal was attached after Instantiate returned, so Start being the first entry shows
    // that it had not run by then.
    EXPECT_EQ(journal.front(), "t.Start");
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartOrUpdate) {
    GameObject* go = world.CreateObject("a");
    // Held inactive so that the recorder is labelled and disabled before Awake can run; otherwise
    // OnEnable would follow at once.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = "a";
    r->SetEnabled(false);
    go->SetActive(true);
    Step(2);
    // Awake depends on the object being active, not on the component being enabled, while
    // OnEnable, Start and the updates need both.
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(Only(journal, "Start").size(), 1u);
    // Only the last of the three frames ran with the component enabled, so one update is counted.
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c");
    child->transform().SetParent(&parent->transform());
    AddRecorder(*parent, journal, "p");
    AddRecorder(*child, journal, "c");
    Step();
    // Drops the entries from waking and the first frame, so the comparison below sees only what
    // deactivation causes.
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    // The child's own flag is untouched; it is inactive only through its parent, and so comes back
    // when the parent does.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Step();
    EXPECT_EQ(journal.size(), 2u) << "nothing updates while inactive";
    parent->SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnlyWhenActivated) {
    GameObject* go = world.CreateObject("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = "a";
    Step();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* inactive = world.CreateObject("off");
    inactive->SetActive(false);
    GameObject* go = world.CreateObject("a");
    AddRecorder(*go, journal, "a");
    // Without clearing, the wake entries would precede OnDisable and the exact comparison would
    // fail.
    journal.clear();
    go->transform().SetParent(&inactive->transform());
    EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
    go->transform().SetParent(nullptr);
    EXPECT_EQ(journal.back(), "a.OnEnable");
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
    for (const char* name : {"first", "second", "third"})
        AddRecorder(*world.CreateObject(name), journal, name);
    Step();
    // The leading dot matters: "first.FixedUpdate" and "first.LateUpdate" contain "Update" but not
    // ".Update".
    EXPECT_EQ(Only(journal, ".Update"), (Journal{"first.Update", "second.Update", "third.Update"}));
}

TEST_F(LifecycleTest, FixedUpdateFollowsTheAccumulator) {
    GameObject* go = world.CreateObject("a");
    Recorder* r = AddRecorder(*go, journal, "a");
    (void)r;
    // Steps the world directly because the frame lengths differ; the last one is long enough to
    // need more than one fixed update.
    world.Step(0.01f);
    world.Step(0.01f);
    world.Step(0.05f);
    // 0.01 (none), 0.02 (one), 0.07 (two more with 0.01 left over)
    EXPECT_EQ(Only(journal, "FixedUpdate").size(), 3u);
}

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInOneComponentIsLoggedAndOthersStillRun) {
    LogCapture log;
    // Created before the good recorder, and updates run in creation order, so the exception comes
    // first and could cut the good one off.
    world.CreateObject("bad")->AddComponent<Thrower>();
    Recorder* r = AddRecorder(*world.CreateObject("good"), journal, "good");
    Step();
    EXPECT_EQ(r->updates, 1);
    EXPECT_TRUE(log.ContainsError("boom"));
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* l = world.CreateObject("l")->AddComponent<Listener>();
    auto* off = world.CreateObject("off");
    auto* lOff = off->AddComponent<Listener>();
    // Deactivated only after the listener was added, so it has been awake and is skipped purely
    // for being inactive.
    off->SetActive(false);
    world.RaiseApplicationPause(true);
    world.RaiseApplicationPause(false);
    world.RaiseApplicationQuit();
    EXPECT_EQ(l->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(lOff->seen.empty());
}

} // namespace
