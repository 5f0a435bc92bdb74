// tests/engine/prefs/TempDir.h
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/TempDir.h"

namespace engine::test {

using TempDir = testsupport::TempDir;

// Returns the bytes unchanged, without newline translation. A file that cannot be opened reads as
// an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    // Truncating makes text the whole content, whatever the file held before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace engine::test
