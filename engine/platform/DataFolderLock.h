// engine/platform/DataFolderLock.h
#pragma once

#include <filesystem>
#include <string>

#include "engine/io/AtomicFile.h"

namespace engine {

// Keeps a second game off a data folder for as long as it lives: an exclusive flock on
// "<folder>/marlowick.lock". Two games saving into one folder would each replace the other's
// files. The kernel drops the lock when the process ends, however it ends, so a crash never
// leaves the folder locked.
class DataFolderLock final {
public:
    explicit DataFolderLock(const std::filesystem::path& folder);

    // False only when another process holds the folder; a folder where the lock file cannot
    // even be made (read-only, say) cannot be saved into either, and is left to the writers'
    // own errors.
    bool Held() const { return !heldElsewhere_; }
    // Why the lock is not held, for the player.
    const std::string& Error() const { return error_; }

    static constexpr const char* FileName = "marlowick.lock";

private:
    FileDescriptor file_;
    bool heldElsewhere_ = false;
    std::string error_;
};

} // namespace engine
