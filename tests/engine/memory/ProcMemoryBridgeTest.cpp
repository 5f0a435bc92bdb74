// The desktop memory figures read from /proc.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/memory/ProcMemoryBridge.h"
#include "support/TempDir.h"

namespace {

using namespace engine;

// A temporary folder takes the place of /proc, so the expected figures are known exactly.
TEST(ProcMemoryBridge, ReadsTheSystemAndProcessFiguresInOneRefresh) {
    const testsupport::TempDir folder;
    const std::filesystem::path& proc = folder.Path();
    std::filesystem::create_directories(proc / "self");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // bridge reads it. The uneven spaces and the tab below check that parsing does not depend on
    // column positions.
    std::ofstream(proc / "meminfo") << "MemTotal:       16000000 kB\nMemFree:  100 kB\n"
                                       "MemAvailable:    8000000 kB\n";
    std::ofstream(proc / "self" / "status") << "Name: marlowick\nVmRSS:\t  250000 kB\n";
    const ProcMemoryBridge bridge(proc);
    const MemoryBridge::MemoryInfo info = bridge.GetMemoryInfo();
    // The files count in kB, the bridge in bytes. The ll suffix is needed because 16000000 * 1024
    // does not fit in 32 bits.
    EXPECT_EQ(info.totalMem, 16000000ll * 1024);
    EXPECT_EQ(info.availMem, 8000000ll * 1024);
    EXPECT_EQ(bridge.TotalMemory(), 250000ll * 1024);
    EXPECT_EQ(bridge.FreeMemory(), 0);
    // The process may grow into what is available, so its room equals the available memory.
    EXPECT_EQ(bridge.MaxMemory() - bridge.TotalMemory(), info.availMem);
    EXPECT_EQ(bridge.SdkInt(), ProcMemoryBridge::DesktopSdkLevel);
}

// Unreadable files give zeros, not an exception.
TEST(ProcMemoryBridge, MissingFilesReadAsZero) {
    const ProcMemoryBridge bridge("/nonexistent-proc");
    EXPECT_EQ(bridge.GetMemoryInfo().availMem, 0);
    EXPECT_EQ(bridge.MaxMemory(), 0);
}

// Reads the real /proc, so only relations that hold on a running Linux machine are checked.
TEST(ProcMemoryBridge, ThisMachinesFiguresAreThere) {
    const ProcMemoryBridge bridge;
    const MemoryBridge::MemoryInfo info = bridge.GetMemoryInfo();
    EXPECT_GT(info.totalMem, 0);
    EXPECT_GT(info.availMem, 0);
    EXPECT_LE(info.availMem, info.totalMem);
    EXPECT_GT(bridge.TotalMemory(), 0);
}

} // namespace
