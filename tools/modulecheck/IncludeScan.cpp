/*
 * Collects the include directives of the .h and .cpp files under one folder, with paths relative
 * to the root. ScanIncludes gathers and sorts the files before reading each in turn.
 * EngineModuleOf works separately, on the text of an include path.
 */
#include "IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace modulecheck {
namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp";
}

void ScanFile(const fs::path& root, const fs::path& path, std::vector<Include>& out) {
    // Lines are matched as plain text without preprocessing, so a directive under a false #if is
    // listed too.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(path);
    std::string text;
    std::smatch match;
    for (int line = 1; std::getline(in, text); ++line)
        if (std::regex_search(text, match, includeLine))
            out.push_back({fs::relative(path, root), line, match[1] == "<", match[2]});
}

} // namespace

std::vector<Include> ScanIncludes(const fs::path& root, const std::string& folder) {
    std::vector<fs::path> files;
    // A missing folder yields an empty list.
    if (fs::is_directory(root / folder))
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    // Directory iteration has no set order, so sorting keeps the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Include> includes;
    for (const fs::path& file : files) ScanFile(root, file, includes);
    return includes;
}

std::string EngineModuleOf(const std::string& includePath) {
    static const std::string prefix = "engine/";
    if (includePath.rfind(prefix, 0) != 0) return "";
    const auto slash = includePath.find('/', prefix.size());
    // "engine/render/Mesh.h" gives "render", while "engine/Core.h" has no module folder and gives
    // an empty string.
    if (slash == std::string::npos) return "";
    return includePath.substr(prefix.size(), slash - prefix.size());
}

} // namespace modulecheck
