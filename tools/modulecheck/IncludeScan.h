// tools/modulecheck/IncludeScan.h
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace modulecheck {

// One #include line of a source file.
struct Include {
    std::filesystem::path file; // relative to the source root
    int line = 0;
    bool angled = false; // <...> rather than "..."
    std::string target;
};

// Every include of the .h and .cpp files under root/folder, sorted by file so reports are stable.
std::vector<Include> ScanIncludes(const std::filesystem::path& root, const std::string& folder);

// The engine module an include path names ("engine/ui/Button.h" -> "ui"), or "" for none.
std::string EngineModuleOf(const std::string& includePath);

} // namespace modulecheck
