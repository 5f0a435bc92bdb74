/*
 * Turns a GameData into a save file and back, and renames a bad file out of the way. Saving builds
 * the whole byte stream in memory before the file write starts; loading reads the whole file into
 * memory, tries the direct reader, then falls back to the general graph reader. A missing save
 * comes back as an empty result and an unusable one as an exception. Loading does not call
 * MoveAside itself, so that step is left to the caller.
 */
#include "game/Data/SaveSystem.h"

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/NrbfReader.h"
#include "game/Data/SaveReader.h"
#include "game/Data/SaveWriter.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Veltrane::Marlowick {

namespace fs = std::filesystem;

namespace {

// Takes the reason from errno, so call it before anything else can overwrite that value.
[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

std::vector<std::uint8_t> ReadAll(int fd, const fs::path& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) ThrowErrno("cannot inspect the save file", path);
    if (static_cast<std::uintmax_t>(info.st_size) > SaveSystem::kMaxFileSize)
        throw SaveFormatError(
            fmt::format("{} is {} bytes, more than any save", path.string(), info.st_size));
    // One byte more than the reported size leaves room for the read that finds the end: a 100-byte
    // file fills 100 of 101, and the next read returns 0 without the buffer growing.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The file grew while we read it; still never past the limit.
            if (bytes.size() > SaveSystem::kMaxFileSize)
                throw SaveFormatError(path.string() + " is larger than any save");
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            // A signal came before any data did; used has not moved, so the same read is repeated.
            if (errno == EINTR) continue;
            ThrowErrno("cannot read the save file", path);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    // The size becomes what was really read, even if the file shrank after fstat.
    bytes.resize(used);
    return bytes;
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

} // namespace

fs::path SaveSystem::PathFor(std::string_view fileName) {
    std::string path = engine::Application::persistentDataPath();
    path.append("/").append(fileName).append(".dat");
    return path;
}

void SaveSystem::SaveData(const GameData& data, std::string_view fileName) {
    SaveFile(data, PathFor(fileName));
}

std::optional<GameData> SaveSystem::LoadData(std::string_view fileName) {
    return LoadFile(PathFor(fileName));
}

void SaveSystem::SaveFile(const GameData& data, const fs::path& path,
                          const RenameFunction& rename) {
    // Made before the old file is touched: a graph that cannot be written changes nothing.
    const std::vector<std::uint8_t> bytes = Serialize(data);
    engine::WriteFileAtomically(path, bytes, rename);
}

std::optional<GameData> SaveSystem::LoadFile(const fs::path& path) {
    engine::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        // A path that does not exist means no save; any other failure to open throws, so an
        // existing file is not taken for an absent one.
        if (errno == ENOENT) return std::nullopt;
        ThrowErrno("cannot open the save file", path);
    }
    const std::vector<std::uint8_t> bytes = ReadAll(file.Get(), path);
    return Deserialize(bytes);
}

std::vector<std::uint8_t> SaveSystem::Serialize(const GameData& data) {
    return SaveWriter::Write(data);
}

GameData SaveSystem::Deserialize(std::span<const std::uint8_t> bytes) {
    // Our own files, and the runtime's of the same graph, take the direct path; anything
    // else goes through the general one, which reads other layouts and names what is wrong.
    if (std::optional<GameData> direct = SaveReader::TryRead(bytes)) return std::move(*direct);
    engine::nrbf::Graph graph;
    try {
        graph = engine::nrbf::Read(bytes);
    } catch (const engine::nrbf::FormatError& e) {
        // Rethrown as the save's own error type, so callers need not know the stream reader's.
        throw SaveFormatError(e.what());
    }
    return SaveSchema::FromGraph(graph, bytes.size());
}

fs::path SaveSystem::MoveAside(const fs::path& path) {
    return MoveAside(path, std::chrono::system_clock::now());
}

fs::path SaveSystem::MoveAside(const fs::path& path, std::chrono::system_clock::time_point now) {
    const std::string stamp = ".bad-" + UtcStamp(now);
    // The first try uses the bare stamp and the second adds "-2", up to "-1000". Each pass starts
    // again from path, so suffixes do not pile up, and only EEXIST leads to another try.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        fs::path target = path;
        target += stamp;
        if (attempt > 1) target += "-" + std::to_string(attempt);
        if (engine::RenameNoReplace(path, target)) {
            // A rename changes the folder, not the file's contents, so it is the folder that is
            // synced.
            engine::SyncDirectory(path.parent_path());
            return target;
        }
        if (errno != EEXIST) ThrowErrno("cannot move the unreadable save aside", path);
    }
    throw fs::filesystem_error("too many saves moved aside in one second", path,
                               std::make_error_code(std::errc::file_exists));
}

} // namespace Veltrane::Marlowick
