/*
 * Pins the numbers that ManagedList and ManagedHashSet report beside their elements: a capacity
 * that follows fixed growth rules and a version that counts changes. Restore puts both back as
 * given, and refuses combinations that could not have arisen by adding.
 */
#include <gtest/gtest.h>

#include "engine/serial/ManagedHashSet.h"
#include "engine/serial/ManagedList.h"

using namespace engine;

namespace {

TEST(ManagedList, GrowsLikeTheRuntimeListAndCountsEveryChange) {
    struct Case {
        int adds;
        int capacity;
    };
    // The first add makes room for 4, and a full list doubles: the fifth element gives 8, the
    // ninth 16, the seventeenth 32.
    const Case cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {17, 32}};
    for (const Case& c : cases) {
        ManagedList<int> list;
        for (int i = 0; i < c.adds; ++i) list.Add(i);
        EXPECT_EQ(list.Capacity(), c.capacity) << c.adds;
        EXPECT_EQ(list.Version(), c.adds);
    }
    ManagedList<int> list;
    list.Add(1);
    list.Add(2);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 4) << "clearing keeps the capacity";
    EXPECT_EQ(list.Version(), 3);
    list.Clear();
    EXPECT_EQ(list.Version(), 4) << "an empty clear still counts";
}

TEST(ManagedList, RestoreKeepsCapacityAndVersion) {
    auto list = ManagedList<int>::Restore({1, 2, 3}, 8, 41);
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ(list.Version(), 41);
    list.Add(4);
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ(list.Version(), 42);
    // Three elements cannot fit a capacity of 2.
    EXPECT_THROW(ManagedList<int>::Restore({1, 2, 3}, 2, 0), std::invalid_argument);
}

TEST(ManagedHashSet, BucketsFollowThePrimeTable) {
    struct Case {
        int adds;
        int capacity;
    };
    // From {4, 7} on, each row holds one element more than the capacity before it. The set then
    // grows to a prime at least twice as large: 3 to 7, 7 to 17, 17 to 37.
    const Case cases[] = {{0, 0},   {1, 3},   {3, 3},    {4, 7},     {8, 17},
                          {18, 37}, {38, 89}, {90, 197}, {198, 431}, {432, 919}};
    for (const Case& c : cases) {
        ManagedHashSet set;
        // The values are all different, so every Add counts as a change.
        for (int i = 0; i < c.adds; ++i) set.Add(1000 + i);
        EXPECT_EQ(set.Capacity(), c.capacity) << c.adds;
        EXPECT_EQ(set.Version(), c.adds);
    }
}

TEST(ManagedHashSet, KeepsInsertionOrderAndIgnoresRepeats) {
    ManagedHashSet set;
    for (int v : {5, 3, 9, 3, 5, 1}) set.Add(v);
    EXPECT_EQ(set.Elements(), (std::vector<std::int32_t>{5, 3, 9, 1}));
    EXPECT_EQ(set.Version(), 4) << "a repeated value changes nothing";
    EXPECT_TRUE(set.Contains(9));
    EXPECT_FALSE(set.Contains(7));
    auto restored = ManagedHashSet::Restore({4, 2}, 7, 12);
    EXPECT_EQ(restored.Capacity(), 7);
    EXPECT_EQ(restored.Version(), 12);
    // Refused for the repeated 4; the capacity of 7 would be ample.
    EXPECT_THROW(ManagedHashSet::Restore({4, 4}, 7, 0), std::invalid_argument);
}

} // namespace
