/*
 * Judges how close the app is to running out of memory, on a listed set of SDK versions only.
 * CalculateMemoryState reads the raw figures from the platform bridge into state held by the
 * world, and Classify derives the rest and picks one of three levels. The accessors return the
 * result of the last calculation, while checkMemory calculates anew before it answers.
 */
#include "game/Ads/MemoryChecker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/memory/MemorySystem.h"

namespace Veltrane::Marlowick {

namespace {

// The guard's state belongs to the app run, like the bridge it reads.
struct MemoryGuardState final : engine::WorldSystem {
    MemoryChecker::MemoryState state = MemoryChecker::MemoryState::OK;
    MemoryChecker::Figures figures;
};

MemoryGuardState& State() {
    return engine::World::Current().GetOrAddSystem<MemoryGuardState>();
}

constexpr std::int64_t MiB = 1048576;

} // namespace

bool MemoryChecker::isSDKMatched(std::int32_t _sdkVer) {
    return std::find(advisorSDKs.begin(), advisorSDKs.end(), _sdkVer) != advisorSDKs.end();
}

MemoryChecker::MemoryState MemoryChecker::memoryState() {
    return State().state;
}

const MemoryChecker::Figures& MemoryChecker::figures() {
    return State().figures;
}

bool MemoryChecker::checkMemory() {
    CalculateMemoryState();
    return memoryState() == MemoryState::Critical;
}

void MemoryChecker::CalculateMemoryState() {
    MemoryGuardState& guard = State();
    const engine::MemoryBridge& bridge = engine::MemorySystem::Current().bridge();
    Figures& f = guard.figures;
    f.sdkVer = bridge.SdkInt();
    // On an unlisted version the state is OK and only sdkVer is refreshed; the other figures keep
    // their earlier values.
    if (!isSDKMatched(f.sdkVer)) {
        guard.state = MemoryState::OK;
        return;
    }
    const engine::MemoryBridge::MemoryInfo info = bridge.GetMemoryInfo();
    f.maxHeap = bridge.MaxMemory();
    f.totalMemory = bridge.TotalMemory();
    f.freeMemory = bridge.FreeMemory();
    f.maxRam = info.totalMem;
    f.avlRam = info.availMem;
    guard.state = Classify(f);
}

// Needs the raw heap and RAM figures filled in beforehand, and writes the derived ones back into
// the same object.
MemoryChecker::MemoryState MemoryChecker::Classify(Figures& f) {
    f.usedMemory = f.totalMemory - f.freeMemory;
    // With no positive maximum the heap counts as wholly free and takes no part in the tests
    // below.
    const bool heapKnown = f.maxHeap > 0;
    // The free part over the whole, which is 1 - used / max without its rounding: 200 MiB
    // free of 1000 is 0.2 exactly, not just below it.
    f.availableHeapPercentage =
        heapKnown ? double(f.maxHeap - f.usedMemory) / double(f.maxHeap) : 1.0;
    // Whole-number division drops the fraction: 157286399 bytes, one short of 150 MiB, gives 149.
    f.avlRamMb = f.avlRam / MiB;
    f.usedRamInBytes = f.maxRam - f.avlRam;
    f.availableRamInPercentage =
        f.maxRam > 0 ? double(f.maxRam - f.usedRamInBytes) / double(f.maxRam) : 0.0;

    const bool heapCritical = heapKnown && f.availableHeapPercentage < criticalHeap;
    // True when the heap could still grow by more than the device has free. With a maximum of 512
    // MiB, 112 used and 300 MiB of RAM available, the room is 400, so the state is Critical
    // although most of the heap is free.
    const bool heapRoomBeyondRam = heapKnown && f.maxHeap - f.usedMemory > f.avlRam;
    if (heapCritical || f.avlRamMb < criticalRamMB || heapRoomBeyondRam)
        return MemoryState::Critical;
    // Reached only when nothing was critical. The comparisons are strict, so a value exactly on a
    // limit does not count as below it.
    if ((heapKnown && f.availableHeapPercentage < nearCriticalHeap) ||
        f.avlRamMb < nearCriticalRamMB)
        return MemoryState::ApproachingLimit;
    return MemoryState::OK;
}

} // namespace Veltrane::Marlowick
