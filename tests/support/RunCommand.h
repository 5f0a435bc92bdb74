// tests/support/RunCommand.h
// Running the game binary from a test: a shell command's exit code and output, and the
// checks a display test makes before starting a virtual display.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <sys/wait.h>

namespace testsupport {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

inline RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) result.output += buffer.data();
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool OnPath(const char* program) {
    return RunCommand(fmt::format("command -v {} >/dev/null", program)).exitCode == 0;
}

// CI may skip what needs a display when none can be started; elsewhere that is a failure.
inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

} // namespace testsupport
