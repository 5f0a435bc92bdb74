/*
 * Takes the folder's lock once, in the constructor, without waiting; the descriptor in file_
 * carries the lock.
 */
#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>

namespace engine {

// O_CLOEXEC matters because an flock belongs to the open file: a program started from here would
// otherwise inherit it and could keep the folder locked.
DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
    : file_(::open((folder / FileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (file_.Get() < 0) {
        error_ = fmt::format("cannot make the lock file {}: {}", (folder / FileName).string(),
                             std::strerror(errno));
        return;
    }
    while (::flock(file_.Get(), LOCK_EX | LOCK_NB) != 0) {
        // A signal cut the call short, which says nothing about the lock, so try again.
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            heldElsewhere_ = true;
            error_ = fmt::format("another Marlowick is already running on the data folder {}; "
                                 "close it first, or give this one its own --data-dir",
                                 folder.string());
        } else {
            error_ = fmt::format("cannot lock {}: {}", (folder / FileName).string(),
                                 std::strerror(errno));
        }
        return;
    }
}

} // namespace engine
