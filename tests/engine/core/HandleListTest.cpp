// tests/engine/core/HandleListTest.cpp
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/HandleList.h"

using namespace engine;
using namespace enginetest;

namespace {

// WorldFixture is a base, so its world exists before these member initialisers create objects in
// it.
class HandleListTest : public ::testing::Test, public WorldFixture {
protected:
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    GameObject* c = world.CreateObject("c");
    HandleList<GameObject> list;
};

} // namespace

TEST_F(HandleListTest, KeepsEachObjectOnceInTheOrderAdded) {
    EXPECT_TRUE(list.Add(*a));
    EXPECT_TRUE(list.Add(*b));
    EXPECT_FALSE(list.Add(*a));
    EXPECT_TRUE(list.Add(*c));
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list[0], a);
    // Removing b closes the gap and keeps the order, so c moves from index 2 to 1.
    EXPECT_EQ(list.IndexOf(*c), 2u);
    list.Remove(*b);
    EXPECT_EQ(list.IndexOf(*c), 1u);
    EXPECT_FALSE(list.Contains(*b));
    // An absent object's index equals the count, here 2, so callers must compare before indexing.
    EXPECT_EQ(list.IndexOf(*b), list.Count());
}

TEST_F(HandleListTest, ADestroyedObjectLeavesTheListByItself) {
    list.Add(*a);
    list.Add(*b);
    list.Add(*c);
    Destroy(b);
    Step();
    // Reading through a const reference checks that the const members also leave out the destroyed
    // object, with c moved up to index 1.
    const HandleList<GameObject>& reader = list;
    EXPECT_EQ(reader.Count(), 2u);
    EXPECT_EQ(reader.IndexOf(*c), 1u);
    for (const Handle<GameObject>& entry : reader.Items()) EXPECT_TRUE(entry);
    Destroy(a);
    Destroy(c);
    Step();
    EXPECT_TRUE(reader.Empty());
}
