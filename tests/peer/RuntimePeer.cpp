/*
 * Runs the C# helper under mono as a child process and passes saved games to and from it through
 * files. Run does the work: it starts the helper, waits for it, and returns its exit code with
 * what it printed. Write and Dump call Run with one command each and turn a non-zero exit code
 * into an exception that carries the helper's error text. WhyUnavailable tells a caller beforehand
 * whether the runtime can be used, and ScratchDir owns the temporary folder.
 */
#include "tests/peer/RuntimePeer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so the child gets
// our environment.
extern char** environ;

namespace Veltrane::Marlowick::peer {

namespace fs = std::filesystem;

namespace {

// Set by tests/peer/CMakeLists.txt; empty where the build found no mono or no compiler.
constexpr std::string_view kMono = MARLOWICK_PEER_MONO;
constexpr std::string_view kHelper = MARLOWICK_PEER_HELPER;
constexpr std::string_view kPrototypeHelper = MARLOWICK_PEER_PROTOTYPE;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::optional<std::string> RuntimePeer::WhyUnavailable() {
    if (kMono.empty() || kHelper.empty() || kPrototypeHelper.empty())
        return "mono or its C# compiler (mcs) was not found when the build was configured "
               "(scripts/setup installs mono-mcs, mono-runtime and libmono-system-core4.0-cil): "
               "the checks against the runtime's serializer are skipped";
    // The paths were fixed when the build was configured, so the files may have gone since.
    if (!fs::exists(kMono)) return "mono is no longer at " + std::string(kMono) + ": skipped";
    for (const std::string_view helper : {kHelper, kPrototypeHelper})
        if (!fs::exists(helper))
            return "the C# helper is missing at " + std::string(helper) + ": skipped";
    return std::nullopt;
}

RuntimePeer::Result RuntimePeer::Run(const std::vector<std::string>& args, const fs::path& scratch,
                                     Library library) {
    const fs::path outPath = scratch / "peer.out";
    const fs::path errPath = scratch / "peer.err";
    const std::string_view helper = library == Library::Game ? kHelper : kPrototypeHelper;
    std::vector<std::string> argv = {std::string(kMono), "--debug", std::string(helper)};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // raw points into the strings of argv, so argv must not change from here until the spawn. The
    // closing null pointer marks the end of the arguments.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty input, so the helper cannot take or wait for input from the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Output goes to files, not pipes, so a long dump cannot fill a pipe and block the child while
    // we wait. The names are fixed and truncated on each run, so runs sharing a scratch folder
    // must not overlap.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the exception uses that and not errno.
    if (spawned != 0)
        throw std::system_error(spawned, std::generic_category(), "cannot start mono");
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");

    Result result;
    // A child ended by a signal gets 128 plus its number, as shells report it: signal 9 gives 137.
    // Callers thus see it as a failure too.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

fs::path RuntimePeer::Write(std::string_view scenario, const fs::path& scratch, Library library) {
    // The library is part of the name, as in numbers.runtime.dat and numbers.prototype.dat, so one
    // folder can hold both files of a scenario.
    const fs::path file =
        scratch /
        (std::string(scenario) + (library == Library::Game ? ".runtime.dat" : ".prototype.dat"));
    const Result r = Run({"write", std::string(scenario), file.string()}, scratch, library);
    if (r.exitCode != 0)
        throw std::runtime_error("the runtime could not write " + std::string(scenario) + ":\n" +
                                 r.err);
    return file;
}

std::string RuntimePeer::Dump(const fs::path& file, const fs::path& scratch, Library library) {
    const Result r = Run({"dump", file.string()}, scratch, library);
    if (r.exitCode != 0)
        throw std::runtime_error("the runtime could not read " + file.string() + ":\n" + r.err);
    return r.out;
}

ScratchDir::ScratchDir() {
    std::string pattern = fs::temp_directory_path() / "marlowick-peer-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable string, and pattern is the
    // real path only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code form reports failure without a filesystem exception, which must not leave a
    // destructor. A folder that cannot be removed is left behind.
    fs::remove_all(path_, ignored);
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Throws when the file cannot be opened, where ReadText would give an empty string.
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state, so this test covers that as well as the
    // write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace Veltrane::Marlowick::peer
