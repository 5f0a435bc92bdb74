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
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // close() can report a deferred write error, so a writer has to look at its result.
    bool Close();

private:
    int fd_;
};

// Replaces a file so that readers see the old content or the new, never a torn mix, even
// across a power cut: the bytes go to a new "<path>.tmp-<pid>-<random>" in the same folder,
// are flushed to the disk and renamed over the old file, and the folder is flushed. Two
// writers of one file never share a temporary file, and a name already taken (left by a
// crash, or planted) is never written through. Creates missing folders.
// On failure the temporary file is removed, the old file is untouched, and a
// std::filesystem::filesystem_error names the step and the path. `rename` replaces the
// last step in tests.
using RenameStep =
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const RenameStep& rename = {});

// Deletes the temporary files a killed writer left in a folder. Only safe while nothing can
// be writing there: the game calls it holding the data folder's lock.
void RemoveLeftoverTemporaries(const std::filesystem::path& dir);

// Makes renames in a folder durable; failing is harmless (the data is on the disk already).
void SyncDirectory(const std::filesystem::path& dir);

// Like rename, but fails (errno EEXIST) instead of replacing an existing target.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace engine
