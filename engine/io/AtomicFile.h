// engine/io/AtomicFile.h
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <utility>

namespace engine {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor final {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // close() can report a deferred write error, so a writer has to look at its result.
    bool Close();

private:
    int fd_;
};

// Replaces a file so that readers see the old content or the new, never a torn mix, even
// across a power cut: the bytes go to "<path>.tmp" in the same folder, are flushed to the
// disk and renamed over the old file, and the folder is flushed. Creates missing folders.
// On failure the temporary file is removed, the old file is untouched, and a
// std::filesystem::filesystem_error names the step and the path. `rename` replaces the
// last step in tests.
using RenameStep =
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const RenameStep& rename = {});

// Makes renames in a folder durable; failing is harmless (the data is on the disk already).
void SyncDirectory(const std::filesystem::path& dir);

// Like rename, but fails (errno EEXIST) instead of replacing an existing target.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace engine
