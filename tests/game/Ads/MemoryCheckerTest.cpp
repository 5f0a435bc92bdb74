// The low-memory guard's classification of the bridge's figures.
#include "game/Ads/MemoryChecker.h"

#include <cmath>

#include "tests/game/Ads/AdsFixture.h"

namespace adstest {
namespace {

using State = MemoryChecker::MemoryState;
using MemoryCheckerTest = AdsFixture;

constexpr std::int64_t MiB = 1ll << 20;

// A heap of 1000 MiB with the given free fraction, and the given available system memory.
void Set(engine::ScriptedMemoryBridge& bridge, std::int32_t sdk, double freeHeap,
         std::int64_t availableMiB) {
    bridge.sdkInt = sdk;
    bridge.maxMemory = 1000 * MiB;
    bridge.totalMemory = std::llround((1.0 - freeHeap) * 1000) * MiB;
    bridge.freeMemory = 0;
    bridge.info = {8192 * MiB, availableMiB * MiB};
}

TEST_F(MemoryCheckerTest, ClassifiesByFreeHeapAvailableMemoryAndPlatformLevel) {
    struct Case {
        std::int32_t sdk;
        double freeHeap;
        std::int64_t availableMiB;
        State state;
    };
    const Case cases[] = {
        {34, 0.5, 4096, State::OK},
        {34, 0.2, 4096, State::ApproachingLimit}, // exactly the critical fraction is not below it
        {34, 0.19, 4096, State::Critical},
        {34, 0.29, 4096, State::ApproachingLimit},
        // 350 MiB of heap room, within the available memory of each line.
        {34, 0.35, 399, State::Critical},
        {34, 0.35, 400, State::ApproachingLimit},
        {34, 0.35, 499, State::ApproachingLimit},
        {34, 0.35, 500, State::OK},
        {22, 0.19, 4096, State::Critical},
        {21, 0.1, 100, State::OK}, // unlisted levels are never guarded
        {35, 0.1, 100, State::OK},
    };
    for (const Case& c : cases) {
        Set(*memory, c.sdk, c.freeHeap, c.availableMiB);
        MemoryChecker::CalculateMemoryState();
        EXPECT_EQ(MemoryChecker::memoryState(), c.state)
            << "level " << c.sdk << ", free heap " << c.freeHeap << ", " << c.availableMiB
            << " MiB";
        EXPECT_EQ(MemoryChecker::NotEnoughMemory(), c.state == State::Critical);
    }
}

TEST_F(MemoryCheckerTest, HeapRoomBeyondAvailableMemoryIsCritical) {
    Set(*memory, 34, 0.9, 800); // 900 MiB of heap room, 800 MiB available
    EXPECT_TRUE(MemoryChecker::NotEnoughMemory());
}

// Figures that could not be read are 0: the heap test is left out rather than divided by 0.
TEST_F(MemoryCheckerTest, AMaximumOfZeroNeverDivides) {
    memory->maxMemory = 0;
    memory->info = {0, 4096 * MiB};
    MemoryChecker::CalculateMemoryState();
    EXPECT_EQ(MemoryChecker::memoryState(), State::OK);
    EXPECT_EQ(MemoryChecker::figures().availableHeapPercentage, 1.0);
    EXPECT_EQ(MemoryChecker::figures().availableRamInPercentage, 0.0);
    memory->info = {0, 0};
    EXPECT_TRUE(MemoryChecker::NotEnoughMemory()) << "no available memory read is critical";
}

TEST_F(MemoryCheckerTest, KeepsTheFiguresOfTheLastQuery) {
    Set(*memory, 30, 0.5, 2048);
    MemoryChecker::CalculateMemoryState();
    const MemoryChecker::Figures& f = MemoryChecker::figures();
    EXPECT_EQ(f.sdkVer, 30);
    EXPECT_EQ(f.usedMemory, 500 * MiB);
    EXPECT_DOUBLE_EQ(f.availableHeapPercentage, 0.5);
    EXPECT_EQ(f.avlRamMb, 2048);
    EXPECT_EQ(f.usedRamInBytes, 6144 * MiB);
    EXPECT_DOUBLE_EQ(f.availableRamInPercentage, 0.25);
}

} // namespace
} // namespace adstest
