/*
 * Checks the scene hierarchy and the random source through a live world. Fixtures inherit the
 * world in which they create objects, so a test builds a few transforms, changes them and reads
 * poses, order or parents back. The watch test collects moved transforms through one helper that
 * empties the world's list, so its cases run in order and each starts from the state the last one
 * left. The random tests call static functions, which draw from the world of a local fixture,
 * either scripted or seeded.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using namespace enginetest;

namespace {

class TransformTest : public ::testing::Test, public WorldFixture {};

TEST_F(TransformTest, WorldPoseComposesThroughTheHierarchy) {
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});
    // forward turned to +x, doubled by the scale
    EXPECT_EQ(child->transform().position(), Vector3(3, 2, 3));
    EXPECT_EQ(child->transform().forward(), Vector3(1, 0, 0));
    // The inverse undoes each step in reverse: (3, 2, 3) less the position is (2, 0, 0), turned
    // back to (0, 0, 2) and halved to (0, 0, 1).
    EXPECT_EQ(parent->transform().InverseTransformPoint({3, 2, 3}), Vector3(0, 0, 1));
    // Directions take the rotation alone; with the scale applied the result would have length 2.
    EXPECT_EQ(parent->transform().TransformDirection(Vector3::forward), Vector3::right);

    parent->transform().SetPosition({0, 0, 0});
    // The child's position was already read above, so this fails if a remembered world pose
    // outlives a change to an ancestor.
    EXPECT_EQ(child->transform().position(), Vector3(2, 0, 0)) << "moves with its parent";
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    GameObject* parent = world.CreateObject("p");
    parent->transform().SetPosition({5, 0, 0});
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetPosition({1, 0, 0});
    // Passing true keeps the world pose and rewrites the local one, 1 - 5 = -4. Passing false
    // keeps the local (1, 0, 0), which the parent carries to 6.
    a->transform().SetParent(&parent->transform(), true);
    b->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(a->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(a->transform().localPosition(), Vector3(-4, 0, 0));
    EXPECT_EQ(b->transform().position(), Vector3(6, 0, 0));
}

TEST_F(TransformTest, SiblingOrder) {
    GameObject* parent = world.CreateObject("p");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(world.CreateObject(n));
        kids.back()->transform().SetParent(&parent->transform());
    }
    // The others shift back by one, so the order becomes c, a, b and index 2 holds b.
    kids[2]->transform().SetAsFirstSibling();
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 0u);
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 1u);
    EXPECT_EQ(parent->transform().GetChild(2).GetName(), "b");
    EXPECT_EQ(parent->transform().Find("a"), &kids[0]->transform());
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    b->transform().SetParent(&a->transform());
    // This would close a loop, as b already hangs under a; the call must leave a at the root.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

// Shelf (unwatched) > crate (watched) > label (watched); a watched stand beside them.
class WatchedTransforms : public TransformTest {
public:
    // These references can be bound here because the WorldFixture base, which holds the world, is
    // built before the members.
    Transform& shelf = world.CreateObject("shelf")->transform();
    Transform& crate = world.CreateObject("crate")->transform();
    Transform& label = world.CreateObject("label")->transform();
    Transform& stand = world.CreateObject("stand")->transform();

    void SetUp() override {
        crate.SetParent(&shelf);
        label.SetParent(&crate);
        for (Transform* t : {&crate, &label, &stand}) t->Watch();
    }

    // Sorts the names so that no test depends on the order of the world's list; expected lists
    // must therefore be alphabetical.
    std::vector<std::string> Take() {
        std::vector<Transform*> moved;
        world.TakeMovedTransforms(moved);
        std::vector<std::string> names;
        for (const Transform* t : moved) names.push_back(t->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(WatchedTransforms, EachWatchedTransformWhosePoseChangedIsListedOnce) {
    using Names = std::vector<std::string>;
    // Parenting the label read the crate's pose; the other two were never read.
    EXPECT_EQ(Take(), (Names{"label", "stand"})) << "watched with a pose not yet read";
    struct Case {
        const char* name;
        std::function<void()> change;
        Names listed;
    } cases[] = {
        {"nothing", [] {}, {}},
        {"an unwatched ancestor, twice",
         [&] {
             // Two moves with nothing read between them still list each watched descendant once.
             shelf.SetPosition({1, 0, 0});
             shelf.SetPosition({2, 0, 0});
         },
         {"crate", "label"}},
        {"a leaf", [&] { label.SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, {"label"}},
        {"a new parent", [&] { stand.SetParent(&shelf); }, {"stand"}},
        {"moved and then unwatched",
         [&] {
             // Scaling changes the poses of crate and label; unwatching before the take drops the
             // crate and leaves the label listed.
             crate.SetLocalScale({2, 2, 2});
             crate.Unwatch();
         },
         {"label"}},
        {"an unwatched one alone",
         [&] {
             // The crate is still unwatched from the case before, yet its move reaches the watched
             // label below it.
             crate.SetLocalPosition({0, 1, 0});
         },
         {"label"}},
        {"watched again while moved",
         [&] {
             // The move happens while unwatched, but the new pose is still unread when Watch() is
             // called, so the crate is listed.
             crate.SetLocalPosition({0, 2, 0});
             crate.Watch();
         },
         {"crate", "label"}},
        // What was taken is listed by its next move even if nobody read its pose.
        {"moved again after a take",
         [&] {
             // The stand is listed too, since an earlier case parented it to the shelf.
             shelf.SetPosition({3, 0, 0});
         },
         {"crate", "label", "stand"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(Take(), c.listed);
    }
    // The shelf's (3, 0, 0) plus the crate's local (0, 2, 0); the label's own offset is zero, so
    // the crate's scale has no effect.
    EXPECT_EQ(label.position(), Vector3(3, 2, 0));
}

TEST(RandomTest, RangesAndScriptedDraws) {
    WorldFixture f;
    ScriptedRandom scripted;
    f.world.SetRandomSource(&scripted);
    struct Case {
        float unit;
        int min, max, expected;
    };
    // Going 0.999 of the way across 0..3 gives 2.997, cut to 2; half way from -2 to 2 is 0.
    const Case cases[] = {
        {0.0f, 0, 3, 0},  {0.999f, 0, 3, 2},
        {1.0f, 0, 3, 2}, // the top of value() still stays below max
        {0.5f, 5, 5, 5}, // empty range gives min
        {0.5f, -2, 2, 0},
    };
    for (const Case& c : cases) {
        scripted.Push(c.unit);
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.unit;
    }
    scripted.Push(1.0f);
    EXPECT_EQ(Random::Range(5.0f, 15.0f), 15.0f) << "float ranges include the top";
    scripted.Push(0.25f);
    EXPECT_EQ(Random::value(), 0.25f);
}

TEST(RandomTest, SeededValuesStayInsideTheirRanges) {
    WorldFixture f;
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // An integer range excludes its max, whereas value() may reach 1, hence the strict
        // comparison below.
        const int r = Random::Range(0, 4);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 4);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
}

} // namespace
