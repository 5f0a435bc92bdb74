/*
 * Exercises PreferencesStore, which keeps typed key and value pairs in memory and moves them to
 * and from a versioned JSON file. Most tests change a store, save it, then open a second store on
 * the same path, so that what they read comes from disk and not from the first store's memory. The
 * rest cover damaged files being renamed aside, failed writes that keep the values for a retry,
 * and stores with no path. LogCapture is created before the call under test, because opening a
 * store can already log.
 */
#include "engine/prefs/PreferencesStore.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PrefsTestSupport.h"
#include "support/TempDir.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using testsupport::TempDir;

// Lists the direct entries of dir, folders included, without descending into them. A set makes
// comparisons independent of the order in which the directory is read, and any stray temporary or
// renamed file shows up as an extra name.
std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Float comparison with == treats 0.0f and -0.0f as equal, so exact round trips are compared by
// bit pattern instead.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Gives each test its own directory and a path in it where no file exists yet. dir must stay
// declared before path, whose initialiser uses it.
class PrefsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path path = dir.Path() / "prefs.json";
};

// Saves boundary values of the three types, reloads them in a new store and expects identical bits
// and bytes. The embedded NUL string is built with an explicit length of 10 (3 + 1 + 6), since the
// plain constructor would stop at the NUL.
TEST_F(PrefsFileTest, EveryTypeSurvivesSaveAndReloadExactly) {
    const std::vector<std::int32_t> ints = {0, -1, 7, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    const std::vector<float> floats = {
        0.1f,
        1e-38f,
        -0.0f,
        1.0f / 3.0f,
        3.14159265f,
        16777216.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(1.0f, 2.0f),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
    };
    // Keys and values both: non-ASCII, JSON metacharacters, control bytes and an embedded NUL.
    const std::vector<std::string> strings = {
        "",
        "plain",
        "caf\xC3\xA9 \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE",
        "\"quoted\" and \\backslash\\ and /slash/",
        "line\nbreak\r\n\ttab",
        std::string("nul\0inside", 10),
        "\x01\x1F\x7F",
        "{\"version\":1,\"entries\":{}}",
    };

    {
        PreferencesStore store(path);
        for (std::size_t i = 0; i < ints.size(); ++i)
            store.SetInt(fmt::format("int {}", i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i)
            store.SetFloat(fmt::format("float {}", i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i) {
            store.SetString(fmt::format("string {}", i), strings[i]);
            // This covers the empty string as a key too. The value is the index, so two keys that
            // got mixed up or merged would show a wrong number.
            store.SetInt(strings[i], static_cast<std::int32_t>(i)); // the same bytes as a key
        }
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }

    // Capturing starts before the store is built, since the constructor does the loading and would
    // log there.
    LogCapture log;
    const PreferencesStore loaded(path);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // The default 12345 is not among the stored values, so a lost key cannot pass for a stored 0.
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(loaded.GetInt(fmt::format("int {}", i), 12345), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(Bits(loaded.GetFloat(fmt::format("float {}", i), 12345.0f)), Bits(floats[i]))
            << "float " << i << " = " << floats[i];
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(loaded.GetString(fmt::format("string {}", i), "missing"), strings[i]);
        EXPECT_EQ(loaded.GetInt(strings[i], -1), static_cast<std::int32_t>(i));
    }
    // NaN never equals itself, and just its being NaN is checked here, not its exact bits.
    EXPECT_TRUE(std::isnan(loaded.GetFloat("nan")));
    // 5 ints, 13 floats, 8 strings stored twice (as value and as key) and the NaN make 35 entries.
    EXPECT_EQ(loaded.Count(), ints.size() + floats.size() + 2 * strings.size() + 1);
}

// Pins the file format itself, which a save and reload through the same class could not do: a
// matching change to the writer and the reader would still round trip.
TEST_F(PrefsFileTest, FileUsesVersionedTypedEntries) {
    {
        PreferencesStore store(path);
        store.SetInt("Lives", 5);
        store.SetFloat("BGM Volume", 0.1f);
        store.SetString("Name", "Ada");
        ASSERT_TRUE(store.Save());
    }
    const std::string text = ReadFile(path);
    // The parsed form checks structure regardless of key order or spacing. The raw text is kept as
    // well, because parsing loses how the number was spelled.
    const nlohmann::json root = nlohmann::json::parse(text);
    EXPECT_EQ(root["version"], 1);
    EXPECT_EQ(root["entries"]["Lives"], (nlohmann::json{{"type", "int"}, {"value", 5}}));
    EXPECT_EQ(root["entries"]["Name"], (nlohmann::json{{"type", "string"}, {"value", "Ada"}}));
    EXPECT_EQ(root["entries"]["BGM Volume"]["type"], "float");
    // Shortest text of the float, not the 17 digits of its double widening.
    EXPECT_NE(text.find("0.1\n"), std::string::npos) << text;
}

TEST_F(PrefsFileTest, ChangingOnlyTheSignOfZeroIsSaved) {
    {
        PreferencesStore store(path);
        store.SetFloat("x", 0.0f);
        ASSERT_TRUE(store.Save());
        store.SetFloat("x", -0.0f);
        // 0.0f == -0.0f is true, so a store that detected changes with == would report nothing to
        // save and the sign would be lost.
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
    }
    // The default 1.0f has a clear sign bit, so a missing key fails this check as well.
    EXPECT_TRUE(std::signbit(PreferencesStore(path).GetFloat("x", 1.0f)));
}

// Getters do not convert between types: a stored value is visible through the getter of its own
// type, and the others return the caller's default. Even the string "7" does not read as a number.
TEST(PreferencesStore, ReadingAsAnotherTypeGivesTheDefault) {
    PreferencesStore store;
    store.SetInt("int", 3);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "7");

    struct Case {
        const char* key;
        bool asInt, asFloat, asString; // which getters should see the stored value
    };
    const Case cases[] = {
        {"int", true, false, false},
        {"float", false, true, false},
        {"string", false, false, true},
        {"absent", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The defaults differ from the stored values, so getting something other than the default
        // means the value was seen. For "int", GetInt gives 3 and counts as seen, while GetFloat
        // gives -9.0f and does not.
        EXPECT_EQ(store.GetInt(c.key, -9) != -9, c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -9.0f) != -9.0f, c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "default") != "default", c.asString);
    }
    // Plain defaults when the caller gives none.
    EXPECT_EQ(store.GetInt("float"), 0);
    EXPECT_EQ(store.GetFloat("string"), 0.0f);
    EXPECT_EQ(store.GetString("int"), "");

    // A key holds one type: writing another type replaces the old value.
    store.SetString("int", "now text");
    // The old 3 is gone, not hidden behind the string.
    EXPECT_EQ(store.GetInt("int", -9), -9);
    EXPECT_EQ(store.GetString("int"), "now text");
}

// Each block opens a new store, so the deletions of the block before are checked from the file.
TEST_F(PrefsFileTest, DeletionsReachTheFile) {
    {
        PreferencesStore store(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());

        store.DeleteKey("a");
        // Deleting an absent key is harmless and leaves the other entries as they were.
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    {
        PreferencesStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_EQ(store.GetString("c"), "3");

        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    // An emptied store must be written out too; skipping the save because there are no entries
    // would bring b and c back here.
    EXPECT_EQ(PreferencesStore(path).Count(), 0u);
}

// A first run has no file yet, which is normal: loading logs neither warning nor error, and saving
// the empty store succeeds.
TEST_F(PrefsFileTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    LogCapture log;
    PreferencesStore store(path);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

// Covers text that is not valid JSON, JSON of the wrong shape, and values that do not fit their
// declared type. Whatever the cause, the store starts empty, the log names both paths, and the
// file is renamed with its bytes intact.
TEST_F(PrefsFileTest, UnreadableFileIsKeptAsideAndLogged) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The range cases sit just past a limit: 2147483648 is one more than the largest 32-bit int,
    // 1e39 fits a double but exceeds the float maximum of about 3.4e38, and 1e400 exceeds even a
    // double. The deep nesting would exhaust the stack of code that recursed once per bracket.
    const Case cases[] = {
        {"empty file", ""},
        {"truncated", R"({"version":1,"entries":{"a":{"type":"int","val)"},
        {"not json", "volume=3"},
        {"invalid utf-8", "{\"version\":1,\"entries\":{\"\xFF\":{\"type\":\"int\",\"value\":1}}}"},
        {"array at top", "[1,2]"},
        {"no version", R"({"entries":{}})"},
        {"newer version", R"({"version":2,"entries":{}})"},
        {"entries not object", R"({"version":1,"entries":[]})"},
        {"entry not object", R"({"version":1,"entries":{"a":5}})"},
        {"no type", R"({"version":1,"entries":{"a":{"value":5}}})"},
        {"unknown type", R"({"version":1,"entries":{"a":{"type":"bool","value":true}}})"},
        {"int as text", R"({"version":1,"entries":{"a":{"type":"int","value":"5"}}})"},
        {"int with fraction", R"({"version":1,"entries":{"a":{"type":"int","value":5.5}}})"},
        {"int too large", R"({"version":1,"entries":{"a":{"type":"int","value":2147483648}}})"},
        {"float as bool", R"({"version":1,"entries":{"a":{"type":"float","value":false}}})"},
        {"float as null", R"({"version":1,"entries":{"a":{"type":"float","value":null}}})"},
        {"string as number", R"({"version":1,"entries":{"a":{"type":"string","value":1}}})"},
        {"number past double", R"({"version":1,"entries":{"a":{"type":"float","value":1e400}}})"},
        {"number past float", R"({"version":1,"entries":{"a":{"type":"float","value":1e39}}})"},
        {"nested 100,000 deep", R"({"version":1,"entries":{"a":{"type":"int","value":)" +
                                    std::string(100000, '[') + std::string(100000, ']') + "}}}"},
        // One bad entry spoils the file, even after good ones.
        {"bad after good",
         R"({"version":1,"entries":{"a":{"type":"int","value":1},"b":{"type":"int"}}})"},
    };
    const fs::path aside = dir.Path() / "prefs.json.corrupt-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.text);
        LogCapture log;
        PreferencesStore store(path);
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_TRUE(log.ContainsError(path.string()));
        EXPECT_TRUE(log.ContainsError("prefs.json.corrupt-1"));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(ReadFile(aside), c.text);
        // Frees the -1 name for the next case; with the copy still there, a later file would get a
        // higher number.
        fs::remove(aside);
    }
}

// A directory at the path is not a damaged file: it is neither renamed nor replaced. Saving fails,
// yet the store goes on working in memory.
TEST_F(PrefsFileTest, AFolderAtThePathIsLeftAloneAndNeverWrittenOver) {
    fs::create_directories(path / "kept");
    LogCapture log;
    PreferencesStore store(path);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(log.ContainsError(path.string() + " is not a file"));
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1) << "kept in memory";
    EXPECT_TRUE(fs::is_directory(path / "kept"));
    // The single name shows that no aside copy and no temporary was left next to the folder.
    EXPECT_EQ(FileNames(dir.Path()), std::set<std::string>{"prefs.json"});
}

// Breaks the file twice in one store's lifetime and checks that both broken versions survive,
// under different numbers, alongside the newly saved file.
TEST_F(PrefsFileTest, SavingAfterCorruptionNeverTouchesTheAsideCopies) {
    const std::string first = "first broken file";
    const std::string second = R"({"version":1,"entries":{"a":{"type":"int","value":"x"}}})";

    WriteFile(path, first);
    // Opening the store has already moved the first broken file to corrupt-1, so the save below
    // writes to a free path.
    PreferencesStore store(path);
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.corrupt-1"), first);
    EXPECT_EQ(PreferencesStore(path).GetInt("fresh"), 1);

    // A later breakage must not reuse the first name.
    WriteFile(path, second);
    LogCapture log;
    // A failed reload also clears the values held in memory, which is why "fresh" is gone
    // afterwards.
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(log.ContainsError("prefs.json.corrupt-2"));
    EXPECT_FALSE(store.HasKey("fresh"));
    store.SetInt("fresher", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.corrupt-1"), first);
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.corrupt-2"), second);
    EXPECT_EQ(FileNames(dir.Path()), (std::set<std::string>{"prefs.json", "prefs.json.corrupt-1",
                                                            "prefs.json.corrupt-2"}));
}

// The second save has to replace an existing file, the first just creates one. A leftover
// temporary would appear as a second name in the directory.
TEST_F(PrefsFileTest, SaveReplacesTheFileAndLeavesNoTemporary) {
    PreferencesStore store(path);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FileNames(dir.Path()), std::set<std::string>{"prefs.json"});
    EXPECT_EQ(PreferencesStore(path).GetInt("a"), 2);
}

// Two directory levels are missing here, so creating just the immediate parent would not be
// enough.
TEST_F(PrefsFileTest, SaveCreatesMissingDirectories) {
    const fs::path nested = dir.Path() / "profile" / "settings" / "prefs.json";
    PreferencesStore store(nested);
    store.SetString("k", "v");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(nested).GetString("k"), "v");
}

TEST_F(PrefsFileTest, SaveWithoutChangesLeavesTheFileAlone) {
    WriteFile(path, R"({"version":1,"entries":{"a":{"type":"int","value":1}}})");
    PreferencesStore store(path);
    store.SetInt("a", 1); // same value: not a change
    const std::string edited = R"({"version":1,"entries":{"a":{"type":"int","value":9}}})";
    // Changes the file behind the store's back. If Save wrote despite having no changes, the 9
    // would turn back into 1. It still returns true, since having nothing to write is not a
    // failure.
    WriteFile(path, edited);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(path), edited);
}

TEST_F(PrefsFileTest, FailedWriteKeepsValuesAndCanRetry) {
    // A regular file where the directory should be: fails even for root.
    const fs::path blocker = dir.Path() / "profile";
    WriteFile(blocker, "not a directory");
    const fs::path target = blocker / "prefs.json";

    PreferencesStore store(target);
    store.SetInt("Lives", 3);
    store.SetString("Name", "Ada");
    {
        // The capture covers just this Save, so the count of one excludes anything logged while
        // opening the store.
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.ContainsError("profile"));
    }
    EXPECT_EQ(store.GetInt("Lives"), 3);
    EXPECT_EQ(store.GetString("Name"), "Ada");
    // The unsaved state has to survive the failure; otherwise the retry below would find nothing
    // to do and return true without writing.
    EXPECT_TRUE(store.HasUnsavedChanges());

    // With the blocking file gone, the same store can create the directory and write without the
    // values being set again.
    fs::remove(blocker);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(target).GetInt("Lives"), 3);
}

// Root ignores directory permissions, so the read-only cases only run for ordinary users.
bool MakeReadOnly(const fs::path& dir) {
    // Mode 0555 leaves read and search rights but no write right, so entries can be neither
    // created nor renamed in the directory.
    if (::chmod(dir.c_str(), 0555) != 0) return false;
    const fs::path probe = dir / "probe";
    // A successful chmod does not prove that the mode is enforced. If the probe can still be
    // created, it is removed again and the caller skips its test.
    if (FILE* f = std::fopen(probe.c_str(), "w")) {
        std::fclose(f);
        fs::remove(probe);
        return false;
    }
    return true;
}

TEST_F(PrefsFileTest, ReadOnlyDirectoryLogsInsteadOfCrashing) {
    if (!MakeReadOnly(dir.Path())) GTEST_SKIP() << "permissions are not enforced for this user";
    PreferencesStore store(path);
    store.SetFloat("v", 0.5f);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(store.GetFloat("v"), 0.5f);
    // No partial or temporary file may remain from the failed attempt.
    EXPECT_TRUE(FileNames(dir.Path()).empty());
}

TEST_F(PrefsFileTest, UnreadableFileThatCannotBeMovedIsNeverOverwritten) {
    const std::string broken = "{broken";
    // The broken file must be written before the directory is made read-only, as it could not be
    // created afterwards.
    WriteFile(path, broken);
    if (!MakeReadOnly(dir.Path())) GTEST_SKIP() << "permissions are not enforced for this user";
    LogCapture log;
    PreferencesStore store(path);
    EXPECT_TRUE(log.ContainsError("could not be moved aside"));

    // Even once the directory is writable again, this session must not replace the file.
    fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
    store.SetInt("a", 1);
    // The refusal is remembered by the store and not decided from the current permissions. Writing
    // now would destroy the one copy of the user's broken file.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadFile(path), broken);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(PreferencesStore, InMemoryStoreNeverTouchesTheDisk) {
    TempDir dir;
    const fs::path previous = fs::current_path();
    fs::current_path(dir.Path()); // a stray relative write would land here
    {
        PreferencesStore store;
        EXPECT_TRUE(store.IsInMemory());
        store.SetInt("a", 1);
        store.SetFloat("b", 0.25f);
        store.SetString("c", "x");
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.Load()); // nothing to reload from: values stay
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetFloat("b"), 0.25f);
        EXPECT_EQ(store.GetString("c"), "x");
    }
    // Taken after the store's destructor has run, so a write on destruction would be noticed too.
    // The check itself waits until the working directory is restored, because that setting belongs
    // to the whole process.
    const bool untouched = FileNames(dir.Path()).empty();
    fs::current_path(previous);
    EXPECT_TRUE(untouched);
}

// Strings and keys must be valid UTF-8. Each of the four calls is refused when the value is set,
// logs one error and stores nothing, so bad bytes never reach a later save.
TEST(PreferencesStore, InvalidUtf8IsRefusedWithAnError) {
    PreferencesStore store;
    LogCapture log;
    store.SetString("name", "\xC3");         // truncated sequence
    store.SetString("name", "\xC0\xAF");     // overlong '/'
    store.SetString("name", "\xED\xA0\x80"); // surrogate
    store.SetInt("\xFF", 1);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 4u);
}

} // namespace
} // namespace engine
