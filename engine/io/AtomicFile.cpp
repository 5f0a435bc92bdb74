/*
 * Replaces files through a temporary sibling: create it under an unused name, write and flush it,
 * close it, rename it over the target, then flush the folder. The order matters, because a rename
 * that reached the disk before the data could leave an incomplete file under the final name.
 * Temporary names follow one pattern, which the cleanup of leftovers recognises, so the code that
 * makes names and the code that matches them have to change together.
 */
#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads errno, so call it straight after the failed system call, before anything else can
// overwrite it.
[[noreturn]] void ThrowErrno(const char* what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// write() may accept fewer bytes than asked, so the span shrinks by what was taken until it is
// empty. A call interrupted by a signal before writing anything is repeated.
void WriteAll(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", path);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

// Sets `temp` to the name it created.
FileDescriptor CreateTemporary(const fs::path& path, fs::path& temp) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path;
        temp += fmt::format(".tmp-{}-{:08x}", ::getpid(), random());
        // O_EXCL makes open fail with EEXIST when the name exists, even as a symbolic link, and
        // the loop then draws a new random number. Other errors would not be cured by a new name,
        // so they throw at once.
        FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (file.Get() >= 0) return file;
        if (errno != EEXIST) ThrowErrno("cannot create", temp);
    }
    ThrowErrno("cannot create", temp);
}

// "<name>.tmp-<pid>-<8 hex digits>", as CreateTemporary makes them.
bool IsTemporaryName(std::string_view name) {
    // Searches from the end because the target's own name may contain ".tmp-". For
    // "a.dat.tmp-412-00ab34cd" the tail is "412-00ab34cd", the dash is at 3, and 12 - 3 - 1 = 8
    // digits remain.
    const auto at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view tail = name.substr(at + 5);
    const auto dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || tail.size() - dash - 1 != 8) return false;
    const auto all = [](std::string_view text, const char* digits) {
        return text.find_first_not_of(digits) == std::string_view::npos;
    };
    return all(tail.substr(0, dash), "0123456789") &&
           all(tail.substr(dash + 1), "0123456789abcdef");
}

} // namespace

void RemoveLeftoverTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // Kept apart from `ec`, so one file that cannot be removed does not end the loop. A folder
        // that cannot be opened sets `ec` and is skipped silently.
        std::error_code ignored;
        if (it->is_regular_file(ignored) && IsTemporaryName(it->path().filename().string()))
            fs::remove(it->path(), ignored);
    }
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

void SyncDirectory(const fs::path& dir) {
    // parent_path() of a bare file name is empty, which means the current folder.
    FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

bool FileDescriptor::Close() {
    // Sets fd_ to -1 first so the destructor does not close the same number again, which by then
    // could belong to another file.
    return ::close(std::exchange(fd_, -1)) == 0;
}

void WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                         const RenameStep& rename) {
    const fs::path dir = path.parent_path();
    if (!dir.empty()) fs::create_directories(dir);
    fs::path temp;
    FileDescriptor file = CreateTemporary(path, temp);
    try {
        WriteAll(file.Get(), bytes, temp);
        if (::fsync(file.Get()) != 0) ThrowErrno("cannot flush", temp);
        if (!file.Close()) ThrowErrno("cannot close", temp);
        if (rename)
            rename(temp, path);
        else
            fs::rename(temp, path);
    } catch (...) {
        // Uses the non-throwing overload so that a failed removal cannot hide the original
        // exception.
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
    SyncDirectory(dir);
}

bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean the flag or the call is not supported. Other failures, including
    // EEXIST, return with errno as renameat2 set it.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: check, then rename. Only this process writes here.
    std::error_code ec;
    // A check that itself fails counts as an existing target, so nothing is replaced when in
    // doubt.
    if (fs::exists(to, ec) || ec) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace engine
