/*
 * Checks what instantiating a tree copies, which references it redirects, and what stays separate
 * between copies. The fixture builds a two-object template whose components point at each other,
 * at their transforms and at one object outside the tree; tests instantiate it and follow the
 * handles in the result. Which fields travel is decided by Reflect, so a field it does not visit
 * keeps its initial value in a copy. The last test repeats the reference checks after many objects
 * have been freed, when new ones may occupy the same addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Recorder.h"

using namespace engine;
using namespace enginetest;

namespace {

// A plain struct with its own Reflect, nested in a component, so that copying has to descend into
// it and remap the handle it holds.
struct Settings {
    int count = 0;
    std::vector<float> weights;
    Handle<GameObject> marker;
    void Reflect(FieldVisitor& v) {
        v("count", count);
        v("weights", weights);
        v("marker", marker);
    }
};

class Linked : public Behaviour {
public:
    Handle<GameObject> target;  // inside the tree: remapped
    Handle<Linked> peer;        // a component inside the tree: remapped
    Handle<GameObject> outside; // outside the tree: kept
    std::vector<Handle<Transform>> points;
    Settings settings;
    std::string text;
    int runtimeOnly = 0; // not serialized: not copied

    // The list of visited fields is what a copy receives. The base call comes first so that the
    // base's own fields are visited as well; a new field must be added here to be copied.
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("target", target);
        v("peer", peer);
        v("outside", outside);
        v("points", points);
        v("settings", settings);
        v("text", text);
    }
};

// The references cover each shape a handle can take here: single, to a component, in a vector,
// inside a nested struct, and pointing out of the tree.
class InstantiateTest : public ::testing::Test, public WorldFixture {
protected:
    void SetUp() override {
        root = world.CreateTemplateObject("Shelf");
        child = world.CreateTemplateObject("Slot");
        child->transform().SetParent(&root->transform(), false);
        child->transform().SetLocalPosition({0, 1, 0});
        child->SetTag("Furniture");
        child->SetLayer(7);
        rootLink = root->AddComponent<Linked>();
        childLink = child->AddComponent<Linked>();
        // Created as an ordinary object, not a template, and never parented under root, so copies
        // must keep pointing at this very object.
        external = world.CreateObject("External");
        rootLink->target = child;
        rootLink->peer = childLink;
        rootLink->outside = external;
        // Child first, root second: the tests rely on this order when they check points[0] against
        // the copied child and points[1] against the copied root.
        rootLink->points = {&child->transform(), &root->transform()};
        rootLink->settings = {3, {0.5f, 2.0f}, child};
        rootLink->text = "hello";
        rootLink->runtimeOnly = 42;
        // Gives the child a value that differs from the default, so a copy that merely built a
        // fresh component would be noticed.
        childLink->SetEnabled(false);
    }

    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* external = nullptr;
    Linked* rootLink = nullptr;
    Linked* childLink = nullptr;
};

TEST_F(InstantiateTest, DeepCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    GameObject* copy = world.Instantiate(*root);
    auto* link = copy->GetComponent<Linked>();
    ASSERT_NE(link, nullptr);
    GameObject* copiedChild = &copy->transform().GetChild(0).gameObject();
    // Without this check the comparisons below would also pass if the copy shared the template's
    // child.
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(link->target.Get(), copiedChild);
    EXPECT_EQ(link->peer.Get(), copiedChild->GetComponent<Linked>());
    EXPECT_EQ(link->outside.Get(), external);
    ASSERT_EQ(link->points.size(), 2u);
    EXPECT_EQ(link->points[0].Get(), &copiedChild->transform());
    EXPECT_EQ(link->points[1].Get(), &copy->transform());
    EXPECT_EQ(link->settings.count, 3);
    EXPECT_EQ(link->settings.weights, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(link->settings.marker.Get(), copiedChild);
    EXPECT_EQ(link->text, "hello");
    // The template holds 42, so 0 shows that the copy was built anew and filled from the visited
    // fields, not duplicated as a whole.
    EXPECT_EQ(link->runtimeOnly, 0);
    EXPECT_FALSE(copiedChild->GetComponent<Linked>()->enabled());
    EXPECT_EQ(copiedChild->tag(), "Furniture");
    EXPECT_EQ(copiedChild->layer(), 7);
    EXPECT_EQ(copiedChild->GetName(), "Slot");
}

TEST_F(InstantiateTest, KeepsTheLocalPoseUnderAParentAndPlacesAtAPose) {
    GameObject* holder = world.CreateObject("Holder");
    holder->transform().SetPosition({10, 0, 0});
    root->transform().SetLocalPosition({1, 0, 0});
    GameObject* underParent = world.Instantiate(*root, &holder->transform());
    // The local position is taken over unchanged and the parent's offset is added on top: 10 + 1
    // gives 11 in world space.
    EXPECT_EQ(underParent->transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(underParent->transform().position(), Vector3(11, 0, 0));

    // The given pose replaces the root's own (1, 0, 0). The child sits at (0, 1, 0), on the axis
    // of the 90 degree turn, so the rotation does not move it and its world position is (0, 0, 5)
    // + (0, 1, 0).
    GameObject* placed = world.Instantiate(*root, {0, 0, 5}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(placed->transform().position(), Vector3(0, 0, 5));
    EXPECT_EQ(placed->transform().GetChild(0).position(), Vector3(0, 1, 5));
}

TEST_F(InstantiateTest, TemplatesNeverWakeAndCopiesAreIndependent) {
    Journal journal;
    // The journal pointer and woke are not visited by Recorder's Reflect. The copies therefore
    // write nothing here, and a true woke on a copy can only come from its own Awake.
    auto* r = root->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = "templ";
    Step();
    EXPECT_TRUE(journal.empty()) << "a template is an asset, not a live object";
    GameObject* a = world.Instantiate(*root);
    GameObject* b = world.Instantiate(*root);
    EXPECT_FALSE(r->woke);
    EXPECT_TRUE(a->GetComponent<Recorder>()->woke);
    EXPECT_TRUE(b->GetComponent<Recorder>()->woke);
    a->GetComponent<Linked>()->text = "changed";
    EXPECT_EQ(b->GetComponent<Linked>()->text, "hello");
    EXPECT_EQ(rootLink->text, "hello");
}

TEST_F(InstantiateTest, CopyOfALiveObjectReferencesItsOwnTree) {
    GameObject* live = world.Instantiate(*root);
    // Copying a copy must remap from the live tree's objects to the new ones, not back to the
    // template. The name gains one suffix per generation.
    GameObject* again = world.Instantiate(*live);
    auto* link = again->GetComponent<Linked>();
    EXPECT_EQ(link->target.Get(), &again->transform().GetChild(0).gameObject());
    EXPECT_EQ(again->GetName(), "Shelf(Clone)(Clone)");
}

TEST_F(InstantiateTest, ComponentQueriesFollowHierarchyOrder) {
    GameObject* copy = world.Instantiate(*root);
    // With the child inactive the default query finds only the root's component; passing true
    // brings the child's back, after the root's.
    copy->transform().GetChild(0).gameObject().SetActive(false);
    EXPECT_EQ(copy->GetComponentsInChildren<Linked>().size(), 1u);
    const auto all = copy->GetComponentsInChildren<Linked>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0]->gameObject(), copy);
    EXPECT_EQ(copy->GetComponent<Behaviour>(), copy->GetComponent<Linked>()) << "derived lookup";
}

} // namespace

// Freed objects' memory goes straight to the next objects of the same size, so a handle to a
// destroyed object often names an address a live object now has: it must still read null,
// and copies made in that memory must reference their own trees.
TEST_F(InstantiateTest, HandlesStayNullWhenTheirMemoryIsReused) {
    // Every object of a copied tree: its game objects and their components.
    const auto objectsOf = [](GameObject& copy) {
        std::vector<Object*> out;
        for (GameObject* go : {&copy, &copy.transform().GetChild(0).gameObject()}) {
            out.push_back(go);
            for (const auto& c : go->Components()) out.push_back(c.get());
        }
        return out;
    };
    // The raw address is kept beside the handle only to be compared later. It must not be
    // dereferenced, as its object is gone by then.
    std::vector<std::pair<Handle<Object>, const Object*>> old;
    std::vector<Handle<Linked>> oldLinks;
    for (int i = 0; i < 50; ++i) {
        GameObject* copy = world.Instantiate(*root);
        for (Object* o : objectsOf(*copy)) old.emplace_back(o, o);
        oldLinks.emplace_back(copy->GetComponent<Linked>());
        Destroy(copy);
    }
    // Destroyed objects are let go before any fresh copy is made, so their memory can be handed
    // out again below.
    Step();

    std::vector<GameObject*> fresh;
    // Four times as many copies as were destroyed, to make it likely that freed addresses are
    // taken again.
    for (int i = 0; i < 200; ++i) fresh.push_back(world.Instantiate(*root));
    fresh.push_back(world.Instantiate(*fresh.front())); // a copy of a copy in reused memory
    std::vector<const Object*> live;
    for (GameObject* go : fresh)
        for (Object* o : objectsOf(*go)) live.push_back(o);
    // binary_search below needs the addresses sorted.
    std::sort(live.begin(), live.end());
    int reused = 0;
    for (const auto& [handle, address] : old) {
        EXPECT_FALSE(handle);
        EXPECT_EQ(handle.Get(), nullptr);
        // Counts old addresses that now belong to a live object. These are the cases where a
        // handle comparing addresses alone would wrongly seem valid.
        if (std::binary_search(live.begin(), live.end(), address)) ++reused;
    }
    for (const Handle<Linked>& link : oldLinks) EXPECT_FALSE(link);
    EXPECT_GT(reused, 0) << "no new object took a freed one's place; the test shows nothing";

    for (GameObject* go : fresh) {
        auto* link = go->GetComponent<Linked>();
        GameObject* copiedChild = &go->transform().GetChild(0).gameObject();
        // New handles to objects in reused memory must resolve, even though old handles to the
        // same address read null.
        EXPECT_EQ(Handle<GameObject>(go).Get(), go);
        EXPECT_EQ(Handle<Linked>(link).Get(), link);
        EXPECT_EQ(link->target.Get(), copiedChild);
        EXPECT_EQ(link->peer.Get(), copiedChild->GetComponent<Linked>());
        EXPECT_EQ(link->points[1].Get(), &go->transform());
        // The outside object was never destroyed, so every fresh copy, including the copy of a
        // copy, must still reach it.
        EXPECT_EQ(link->outside.Get(), external);
    }
}
