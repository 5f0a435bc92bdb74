/*
 * Reads memory figures from the text files under a /proc directory and turns them into bytes.
 * GetMemoryInfo stores what it reads, and the heap figures are answered from that, so it has to be
 * called first.
 */
#include "engine/memory/ProcMemoryBridge.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace engine {

ProcMemoryBridge::ProcMemoryBridge(std::filesystem::path proc) : proc_(std::move(proc)) {}

std::int64_t ProcMemoryBridge::ReadKilobytes(const std::filesystem::path& file,
                                             const std::string& name) {
    std::ifstream in(file);
    std::string line;
    // The colon stops a name from matching a longer one that begins with it.
    const std::string key = name + ":";
    while (std::getline(in, line)) {
        if (!line.starts_with(key)) continue;
        std::istringstream fields(line.substr(key.size()));
        std::int64_t kilobytes = 0;
        fields >> kilobytes;
        // 1234 kB gives 1263616; a negative or non-numeric value gives 0.
        return std::max<std::int64_t>(kilobytes, 0) * 1024;
    }
    return 0;
}

std::int64_t ProcMemoryBridge::MaxMemory() const {
    // Both terms are 0 until GetMemoryInfo has run.
    const std::int64_t room = residentBytes_ + availableBytes_;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return std::min(room, std::int64_t(limit.rlim_cur));
    return room;
}

MemoryBridge::MemoryInfo ProcMemoryBridge::GetMemoryInfo() const {
    const std::filesystem::path meminfo = proc_ / "meminfo";
    residentBytes_ = ReadKilobytes(proc_ / "self" / "status", "VmRSS");
    availableBytes_ = ReadKilobytes(meminfo, "MemAvailable");
    return {ReadKilobytes(meminfo, "MemTotal"), availableBytes_};
}

} // namespace engine
