// tests/peer/RuntimePeer.h
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Veltrane::Marlowick::peer {

// The C# helper (tests/peer/csharp) run under mono: the runtime's own binary formatter writing
// and reading save files. The build finds mono and the compiler; where either was missing the
// helper was not built and Available() says why.
class RuntimePeer {
public:
    // Where the helper's records live: the library our writer names, or another one standing for
    // saves from an earlier build.
    enum class Library { Game, Prototype };

    struct Result {
        int exitCode = -1;
        std::string out; // stdout, as bytes
        std::string err;
    };

    // nullopt when the peer can run, else the reason it cannot.
    static std::optional<std::string> WhyUnavailable();

    // Runs the helper with these arguments; scratch is a folder for its captured output.
    static Result Run(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      Library library = Library::Game);

    // Has the runtime write a scenario into scratch; returns the file.
    static std::filesystem::path Write(std::string_view scenario,
                                       const std::filesystem::path& scratch,
                                       Library library = Library::Game);
    // The runtime's canonical dump of a save file.
    static std::string Dump(const std::filesystem::path& file, const std::filesystem::path& scratch,
                            Library library = Library::Game);
};

// A fresh empty folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace Veltrane::Marlowick::peer
