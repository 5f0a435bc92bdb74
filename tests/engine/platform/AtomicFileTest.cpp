/*
 * Exercises the atomic file writer on real files in a temporary folder. One test lets two threads
 * replace the same file while a third keeps reading it, and counts reads that match neither
 * content. The other fills the folder with names that do and do not fit the writer's pattern for
 * temporaries and checks what the clean-up leaves. Both finish by comparing the folder's complete
 * list of names, so a stray or missing file fails them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/io/AtomicFile.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    const testsupport::TempDir folder;
    // Bound through folder, so folder must stay declared above it: members are initialised in that
    // order.
    const fs::path& dir = folder.Path();

    // Folders are listed as well as files. A set is used because directory iteration has no fixed
    // order.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// A file that cannot be opened reads as an empty string, which the writers' test counts as torn.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only a view: the string must outlive the span, so pass a named one.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Two writers of one file each had the whole of their own temporary file; with a shared
// name one truncated the other's half-written bytes and the rename published the mix.
TEST_F(AtomicFileTest, WritersOfOneFileAtOnceNeverPublishAMix) {
    const fs::path path = dir / "GameData.dat";
    // The contents differ in both length and letter, so a cut-off file or a blend of the two
    // equals neither.
    const std::string big(64 * 1024, 'a');
    const std::string small(300, 'b');
    // The file has to exist before the reader starts, or an early read would find nothing and
    // count as torn.
    WriteFileAtomically(path, Bytes(small));
    std::atomic<bool> done{false};
    const auto writer = [&](const std::string& content) {
        for (int i = 0; i < 100; ++i) WriteFileAtomically(path, Bytes(content));
    };
    std::thread first(writer, big), second(writer, small);
    int torn = 0;
    std::thread reader([&] {
        while (!done) {
            const std::string seen = Read(path);
            torn += seen != big && seen != small;
        }
    });
    first.join();
    second.join();
    // Set only after both writers have joined, so the reader watches the whole contest. Its count
    // is a plain int, which is fine because it is read after the reader has joined too.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    // No temporary is left behind by any of the 200 writes.
    EXPECT_EQ(Names(), std::set<std::string>{"GameData.dat"});
}

TEST_F(AtomicFileTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    // The pattern is a name, then ".tmp-", a decimal number, a dash and eight lower-case hex
    // digits.
    const std::vector<std::string> leftovers = {"GameData.dat.tmp-4242-0badf00d",
                                                "prefs.json.tmp-1-00000000"};
    // Near misses: each breaks one part of the pattern, such as capital hex digits, seven digits
    // instead of eight, no name in front or no number. These may be the player's own files and
    // must stay.
    const std::set<std::string> kept = {"GameData.dat",         "GameData.dat.bad-20260101T000000",
                                        "prefs.json.corrupt-1", "notes.tmp-draft",
                                        "a.tmp-12-0BADF00D",    "a.tmp-12-0badf00",
                                        ".tmp-12-0badf00d",     "a.tmp--0badf00d"};
    // The stream is a temporary that closes at the end of the statement, so each file is on disk
    // before the clean-up runs.
    for (const std::string& name : leftovers) std::ofstream(dir / name) << "half";
    for (const std::string& name : kept) std::ofstream(dir / name) << "mine";
    fs::create_directory(dir / "b.tmp-1-00000000"); // a folder is never the writer's
    RemoveLeftoverTemporaries(dir);
    std::set<std::string> expected = kept;
    expected.insert("b.tmp-1-00000000");
    EXPECT_EQ(Names(), expected);
}

} // namespace
