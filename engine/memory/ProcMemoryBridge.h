// engine/memory/ProcMemoryBridge.h
#pragma once

#include <filesystem>
#include <string>

#include "engine/memory/MemoryBridge.h"

namespace engine {

// The desktop's figures, from /proc: the system memory from /proc/meminfo (MemTotal,
// MemAvailable) and the process's own use from /proc/self/status (VmRSS). A native process
// has no runtime heap, so the heap is its resident memory: reserved = used, nothing free
// within it, and the most it may grow to is what it uses plus what the system has available,
// cut to its address-space limit. The platform level is the newest the guard knows, so the
// guard works here as on a current phone. Like the phone's memory-information object, the
// figures are refreshed by GetMemoryInfo, so one query reads them all at one moment.
class ProcMemoryBridge final : public MemoryBridge {
public:
    static constexpr std::int32_t DesktopSdkLevel = 34;

    explicit ProcMemoryBridge(std::filesystem::path proc = "/proc");

    std::int32_t SdkInt() const override { return DesktopSdkLevel; }
    std::int64_t MaxMemory() const override;
    std::int64_t TotalMemory() const override { return residentBytes_; }
    std::int64_t FreeMemory() const override { return 0; }
    MemoryInfo GetMemoryInfo() const override;

    // The value of a "Name:   1234 kB" line in bytes; 0 when missing.
    static std::int64_t ReadKilobytes(const std::filesystem::path& file, const std::string& name);

private:
    std::filesystem::path proc_;
    mutable std::int64_t residentBytes_ = 0;
    mutable std::int64_t availableBytes_ = 0;
};

} // namespace engine
