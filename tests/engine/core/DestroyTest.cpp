/*
 * Checks when destroyed objects and components really go, and which hooks they receive on the way.
 * Destroy only makes a request that is carried out at the end of the frame, so the tests call Step
 * before they look at the result; DestroyImmediate acts at once. Recorder components write their
 * hooks to a shared journal as "label.Hook", which shows both the order and what never ran.
 * Handles show whether an object is still alive, since they turn empty when it is destroyed.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using namespace enginetest;

namespace {

class DestroyTest : public ::testing::Test, public WorldFixture {
protected:
    Journal journal;
};

TEST_F(DestroyTest, IsDeferredToTheEndOfTheFrameAndIdempotent) {
    GameObject* go = world.CreateObject("a");
    AddRecorder(*go, journal, "a");
    Handle<GameObject> handle(go);
    Step();
    // The first frame's waking and starting hooks are dropped, so the journal holds just the frame
    // of the destruction.
    journal.clear();
    Destroy(go);
    // The repeated request must not bring a second OnDisable or OnDestroy into the journal below.
    Destroy(go);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    Step();
    EXPECT_FALSE(handle);
    // An object that has already started still gets its full last frame, and only then the closing
    // hooks.
    EXPECT_EQ(journal,
              (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestroyTest, ObjectDestroyedBeforeItsStartNeverStarts) {
    GameObject* go = world.CreateObject("a");
    AddRecorder(*go, journal, "a");
    Destroy(go);
    Step();
    EXPECT_TRUE(Only(journal, "Start").empty());
    // It was active and so woke when the recorder was added; that is enough to earn OnDestroy,
    // even without Start.
    EXPECT_EQ(journal.back(), "a.OnDestroy");
}

TEST_F(DestroyTest, DestroyingAParentDestroysChildrenWithTheirHooks) {
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c");
    child->transform().SetParent(&parent->transform());
    AddRecorder(*parent, journal, "p");
    AddRecorder(*child, journal, "c");
    Handle<Recorder> childRecorder(child->GetComponent<Recorder>());
    Step();
    journal.clear();
    Destroy(parent);
    Step();
    // The parent's hook comes before the child's, so a child can't count on a working parent in
    // its own OnDestroy.
    EXPECT_EQ(Only(journal, "OnDestroy"), (Journal{"p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(childRecorder);
}

TEST_F(DestroyTest, InactiveObjectThatNeverWokeGetsNoOnDestroy) {
    GameObject* go = world.CreateObject("a");
    // Must come before AddComponent: on an inactive object the recorder does not wake, and without
    // waking it has no OnDestroy to receive.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = "a";
    Destroy(go);
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DestroyTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = world.CreateObject("a");
    Recorder* r = AddRecorder(*go, journal, "a");
    Handle<Recorder> handle(r);
    Destroy(r);
    Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // The recorder had not started when its destruction was requested, so it gets no update at
    // all, unlike the started one in the first test.
    EXPECT_TRUE(Only(journal, "Update").empty());
}

class DestroysOther : public Behaviour {
public:
    Handle<GameObject> victim;

protected:
    void OnDestroy() override { engine::Destroy(victim.Get()); }
};

TEST_F(DestroyTest, DestroyRequestedFromOnDestroyIsHonouredInTheSamePass) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->AddComponent<DestroysOther>()->victim = b;
    Handle<GameObject> hb(b);
    Destroy(a);
    // One step has to remove both objects: the request for b arrives while a is being destroyed,
    // and must not wait for the next frame.
    Step();
    EXPECT_FALSE(hb);
}

TEST_F(DestroyTest, DestroyInsideUpdateOfALaterObjectDoesNotBreakTheUpdatePass) {
    struct Killer : Behaviour {
        Handle<GameObject> target;
        void Update() override { engine::Destroy(target.Get()); }
    };
    GameObject* killer = world.CreateObject("k");
    GameObject* victim = world.CreateObject("v");
    killer->AddComponent<Killer>()->target = victim;
    Recorder* r = AddRecorder(*victim, journal, "v");
    (void)r;
    Step();
    // The dot in the filter keeps FixedUpdate and LateUpdate out of the count.
    EXPECT_EQ(Only(journal, ".Update").size(), 1u)
        << "it still updates in the frame of the request";
}

TEST_F(DestroyTest, DestroyingATemplateLeavesLiveObjectsAlone) {
    Recorder* live = AddRecorder(*world.CreateObject("live"), journal, "live");
    GameObject* templ = world.CreateTemplateObject("templ");
    templ->AddComponent<Recorder>();
    // Takes effect at once; the step afterwards is there to show that the live object still
    // updates.
    world.DestroyImmediate(templ);
    Step();
    EXPECT_EQ(live->updates, 1);
    EXPECT_TRUE(Only(journal, "OnDestroy").empty());
}

TEST_F(DestroyTest, ImmediateDestructionDuringAPassIsSafe) {
    struct Wiper : Behaviour {
        Handle<GameObject> target;
        void Update() override {
            // The second frame finds the handle empty, so the destruction happens once.
            if (GameObject* t = target.Get()) World::Current().DestroyImmediate(t);
        }
    };
    GameObject* wiper = world.CreateObject("wiper");
    std::vector<Handle<GameObject>> victims;
    for (int i = 0; i < 20; ++i)
        AddRecorder(*world.CreateObject("v"), journal, "v" + std::to_string(i));
    // The wiper has no Recorder, so the list holds just the 20 victims.
    for (auto* r : FindObjectsOfType<Recorder>()) victims.emplace_back(&r->gameObject());
    wiper->AddComponent<Wiper>()->target = victims[10];
    Step(2);
    EXPECT_FALSE(victims[10]);
    EXPECT_TRUE(victims[11]);
    // v11 comes right after the object removed in mid-pass. If the removal shifted the list under
    // the loop, v11 would be skipped in the first frame and have one update, not two.
    EXPECT_EQ(Only(journal, "v11.Update").size(), 2u);
}

TEST_F(DestroyTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    world.CreateObject("a")->AddComponent<Recorder>();
    GameObject* b = world.CreateObject("b");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    // b is left out because its object is inactive, although it still exists; passing true brings
    // it in.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

} // namespace
