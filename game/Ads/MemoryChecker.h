// game/Ads/MemoryChecker.h
#pragma once

#include <array>
#include <cstdint>

namespace Veltrane::Marlowick {

// The low-memory guard of the ad facade: on each query it reads the heap and system memory
// figures through the platform's memory bridge and sorts them into three states. Only
// Critical has an effect (the facade refuses interstitials, rewarded ads and banners).
class MemoryChecker final {
public:
    MemoryChecker() = delete;

    enum class MemoryState : std::int32_t { OK = 0, ApproachingLimit = 1, Critical = 2 };

    // The platform levels on which the guard works.
    static constexpr std::array<std::int32_t, 13> advisorSDKs = {34, 33, 32, 31, 30, 29, 28,
                                                                 27, 26, 25, 24, 23, 22};
    static constexpr double criticalHeap = 0.2;
    static constexpr std::int64_t criticalRamMB = 400;
    static constexpr double nearCriticalHeap = 0.3;
    static constexpr std::int64_t nearCriticalRamMB = 500;

    // The figures of the last query, kept for inspection.
    struct Figures {
        std::int32_t sdkVer = -1;
        std::int64_t maxHeap = 0, totalMemory = 0, freeMemory = 0, usedMemory = 0;
        double availableHeapPercentage = 0;
        std::int64_t maxRam = 0, avlRam = 0, avlRamMb = 0, usedRamInBytes = 0;
        double availableRamInPercentage = 0;
    };

    static bool NotEnoughMemory() { return checkMemory(); }
    static bool checkMemory();
    static void CalculateMemoryState();
    static bool isSDKMatched(std::int32_t _sdkVer);

    static MemoryState memoryState();
    static const Figures& figures();

    // The state the figures give; a maximum of 0 (figures not read) leaves its test out
    // rather than dividing by it.
    static MemoryState Classify(Figures& figures);
};

} // namespace Veltrane::Marlowick
