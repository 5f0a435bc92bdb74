// engine/memory/MemoryBridge.h
#pragma once

#include <cstdint>

namespace engine {

// The memory figures a phone's platform bridge gives: the platform level, the runtime's
// heap (most it may grow to, reserved now, free within that) and the system memory.
class MemoryBridge {
public:
    struct MemoryInfo {
        std::int64_t totalMem = 0;
        std::int64_t availMem = 0;
    };

    virtual ~MemoryBridge() = default;
    virtual std::int32_t SdkInt() const = 0;
    virtual std::int64_t MaxMemory() const = 0;
    virtual std::int64_t TotalMemory() const = 0;
    virtual std::int64_t FreeMemory() const = 0;
    virtual MemoryInfo GetMemoryInfo() const = 0;
};

// Figures a test sets.
class ScriptedMemoryBridge final : public MemoryBridge {
public:
    std::int32_t SdkInt() const override { return sdkInt; }
    std::int64_t MaxMemory() const override { return maxMemory; }
    std::int64_t TotalMemory() const override { return totalMemory; }
    std::int64_t FreeMemory() const override { return freeMemory; }
    MemoryInfo GetMemoryInfo() const override { return info; }

    std::int32_t sdkInt = 34;
    std::int64_t maxMemory = 512ll << 20;
    std::int64_t totalMemory = 64ll << 20;
    std::int64_t freeMemory = 32ll << 20;
    MemoryInfo info{8ll << 30, 4ll << 30};
};

} // namespace engine
