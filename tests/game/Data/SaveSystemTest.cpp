/*
 * Checks the save format and the handling of save files. The format tests serialize a GameData and
 * look at the result from three sides: against bytes built by hand, as a graph of records from the
 * general reader, and as the game that Deserialize gives back. Many finish with ExpectRoundTrip,
 * which joins the last two steps into one loop. The file tests work in a temporary folder and
 * follow a save from writing to loading, including one cut off just before its rename, unreadable
 * content and a file set aside. Starting games come from the shared support code by value, so a
 * test may change its copy freely.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/platform/TestHarness.h"
#include "engine/serial/NrbfReader.h"
#include "game/Data/SaveSystem.h"
#include "tests/game/Data/SaveTestSupport.h"

using namespace Veltrane::Marlowick;
using test::Dump;
namespace fs = std::filesystem;
namespace nrbf = engine::nrbf;

namespace {

// A file that cannot be opened reads as no bytes rather than as an error, so a missing file shows
// up as a failed comparison in the caller.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes around SaveSystem on purpose, so a test can put down bytes that no save would produce. The
// stream closes on return, so the bytes are there for the next call to read.
void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Text that is no decimal makes value() throw, which fails the test instead of carrying on with a
// wrong amount.
engine::Decimal Money(std::string_view text) {
    return engine::Decimal::Parse(text).value();
}

// Writing, reading and writing again must give the same game and the same bytes.
void ExpectRoundTrip(const GameData& game) {
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
    const GameData back = SaveSystem::Deserialize(bytes);
    // The dumps come first because their difference can be read. The bytes then catch what Dump
    // leaves out, such as which records share one string.
    EXPECT_EQ(Dump(back), Dump(game));
    EXPECT_EQ(SaveSystem::Serialize(back), bytes);
}

// The member must hold a reference, so a member that may be null is tested with
// Get(member).IsNull() instead.
const nrbf::ClassObject& Record(const nrbf::Graph& g, const nrbf::ClassObject& owner,
                                std::string_view member) {
    return g.ClassAt(owner.Get(member).AsRef());
}

// The array has a slot for each unit of the list's capacity, not of its size, so a list of one box
// may have four slots. The number of elements in use is in "_size".
const nrbf::ArrayObject& Items(const nrbf::Graph& g, const nrbf::ClassObject& list) {
    return g.ArrayAt(list.Get("_items").AsRef());
}

TEST(SaveFile, GoldenBytesFollowTheRecordLayout) {
    const std::vector<std::uint8_t> golden = test::GoldenBytes();
    EXPECT_EQ(SaveSystem::Serialize(test::GoldenGame()), golden);
    // The path is relative, so the test has to run from the folder that holds "tests". From
    // elsewhere ReadFile gives no bytes and this same message appears.
    EXPECT_EQ(ReadFile(test::GoldenFile()), golden) << "the fixture file is out of date";
}

TEST(SaveFile, GoldenReadsBackAndRewritesIdentically) {
    const std::vector<std::uint8_t> golden = test::GoldenBytes();
    const GameData read = SaveSystem::Deserialize(golden);
    EXPECT_EQ(Dump(read), Dump(test::GoldenGame()));
    EXPECT_EQ(SaveSystem::Serialize(read), golden);
    // This has to stop the test on failure, because the next lines dereference the optional list.
    ASSERT_TRUE(read.SavedFurnitures);
    EXPECT_TRUE((*read.SavedFurnitures)[0].SavedShelves.has_value());
    EXPECT_FALSE((*read.SavedFurnitures)[1].SavedShelves.has_value());
    EXPECT_FALSE(read.CurrentMission.has_value());
}

TEST(SaveFile, NewGameWritesItsStartingValues) {
    const GameData game = test::NewGame();
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
    // The checks below go through the record graph and not through Deserialize, so a member name
    // misspelt in the same way by writer and reader would still be caught.
    const nrbf::Graph g = nrbf::Read(bytes);
    const nrbf::ClassObject& root = g.ClassAt(g.root);
    EXPECT_EQ(root.Name(), "Veltrane.Marlowick.GameData");
    EXPECT_EQ(*g.FindString(root.Get("<StoreName>k__BackingField")), "RAREDAZ AVAV");
    EXPECT_EQ(root.GetPrimitive("<PlayerMoney>k__BackingField").AsDecimal(), "2000");
    EXPECT_EQ(root.GetPrimitive("<PlayerPaidMoney>k__BackingField").AsDecimal(), "0");
    EXPECT_EQ(root.GetPrimitive("<CurrentLevel>k__BackingField").AsInt32(), 1);
    EXPECT_EQ(root.GetPrimitive("<CurrentExperience>k__BackingField").AsInt32(), 0);
    EXPECT_EQ(root.GetPrimitive("<TotalDays>k__BackingField").AsInt32(), 1);
    // Compared with the game's own value, so this checks that the minutes are written and not what
    // they start at.
    EXPECT_EQ(root.GetPrimitive("<TotalMinutes>k__BackingField").AsInt32(), game.TotalMinutes);

    const nrbf::ClassObject& mission = Record(g, root, "<CurrentMission>k__BackingField");
    EXPECT_EQ(mission.GetPrimitive("<MissionID>k__BackingField").AsInt32(), 1);
    EXPECT_EQ(mission.GetPrimitive("<Progress>k__BackingField").AsInt32(), 0);
    EXPECT_FALSE(mission.GetPrimitive("<IsComplete>k__BackingField").AsBoolean());
    const nrbf::ClassObject& summary = Record(g, root, "<CurrentSummary>k__BackingField");
    // The day's summary opens with the starting money, the same 2000 as PlayerMoney above.
    EXPECT_EQ(summary.GetPrimitive("<PreviousBalance>k__BackingField").AsDecimal(), "2000");

    // Lists that exist are list objects even when empty; a set that never held an id has no
    // buckets and no Elements member.
    for (const char* member : {"<SavedFurnitures>k__BackingField", "<SavedBoxes>k__BackingField",
                               "<CustomPrices>k__BackingField"}) {
        SCOPED_TRACE(member);
        const nrbf::ClassObject& list = Record(g, root, member);
        EXPECT_EQ(list.GetPrimitive("_size").AsInt32(), 0);
        EXPECT_TRUE(Items(g, list).elements.empty());
    }
    const nrbf::ClassObject& set = Record(g, root, "<LicensedProducts>k__BackingField");
    EXPECT_EQ(set.GetPrimitive("Capacity").AsInt32(), 0);
    EXPECT_EQ(set.Find("Elements"), nullptr);
    ExpectRoundTrip(game);
}

TEST(SaveFile, DecimalsKeepTheirScale) {
    // Trailing zeros, a zero with a scale, a negative, a whole number, the smallest positive
    // decimal, the largest one (2^96 - 1) and a negative that uses all 29 digits.
    for (const char* text : {"12.50", "0.00", "-3.125", "2000", "0.0000000000000000000000000001",
                             "79228162514264337593543950335", "-7922816251426.4337593543950335"}) {
        SCOPED_TRACE(text);
        GameData game = test::GoldenGame();
        game.PlayerMoney = Money(text);
        const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
        const nrbf::Graph g = nrbf::Read(bytes);
        // Compared as text, since 12.50 and 12.5 are equal as numbers and a lost scale would go
        // unnoticed.
        EXPECT_EQ(g.ClassAt(g.root).GetPrimitive("<PlayerMoney>k__BackingField").AsDecimal(), text);
        EXPECT_EQ(SaveSystem::Deserialize(bytes).PlayerMoney.ToString(), text);
    }
}

TEST(SaveFile, NonAsciiStoreNameIsWrittenAsUtf8) {
    GameData game = test::GoldenGame();
    // The literal is split before "and" because a hex escape takes in as many hex digits as
    // follow: in "\x91and" the "a" would become part of the escape.
    const std::string name = "\xC3\x89picerie \xC3\x91"
                             "and\xC3\xBA \xE5\x95\x86\xE5\xBA\x97 "
                             "\xF0\x9F\x9B\x92"; // Épicerie Ñandú 商店 🛒
    game.StoreName = name;
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
    test::Bytes record;
    // The expected string record: type 6, id 4, then the text with its length. The id is 4 because
    // the root is 1 and the two libraries are 2 and 3. The length counts bytes, so it is 29 here
    // for 19 characters.
    record.U8(0x06).I32(4).Str(name);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), record.data.begin(), record.data.end()),
              bytes.end());
    EXPECT_EQ(SaveSystem::Deserialize(bytes).StoreName, name);
    ExpectRoundTrip(game);
}

TEST(SaveFile, EmptyAndAbsentStayApart) {
    GameData game = test::GoldenGame();
    game.StoreName = "";
    game.CustomPrices.reset();
    FurnitureData bare; // a shelving unit without shelves
    bare.FurnitureID = 30;
    bare.Name = "Empty Rack";
    // Makes the list present but empty, unlike the plant of the golden game, whose list is absent.
    // Both must survive as they are.
    bare.SavedShelves.emplace();
    game.SavedFurnitures->Add(bare);
    bare.FurnitureID = 31;
    // A second unit with an empty list is needed to see whether two such lists share one array.
    game.SavedFurnitures->Add(bare);
    BoxData unnamed;
    // The name is still absent in this box and becomes an empty string in the next. With the
    // golden box at index 0, these two are at 1 and 2.
    game.SavedBoxes->Add(unnamed);
    unnamed.Name = "";
    game.SavedBoxes->Add(unnamed);

    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
    const nrbf::Graph g = nrbf::Read(bytes);
    const nrbf::ClassObject& root = g.ClassAt(g.root);
    EXPECT_TRUE(root.Get("<CustomPrices>k__BackingField").IsNull());
    const nrbf::ArrayObject& pieces = Items(g, Record(g, root, "<SavedFurnitures>k__BackingField"));
    // The return type is spelled out so that the lambda gives a reference into the graph; with a
    // deduced type it would return a copy.
    const auto shelves = [&](std::size_t i) -> const nrbf::Value& {
        return g.ClassAt(pieces.elements[i].AsRef()).Get("<SavedShelves>k__BackingField");
    };
    EXPECT_TRUE(shelves(1).IsNull());
    const nrbf::ClassObject& firstBare = g.ClassAt(shelves(2).AsRef());
    const nrbf::ClassObject& secondBare = g.ClassAt(shelves(3).AsRef());
    EXPECT_EQ(firstBare.GetPrimitive("_size").AsInt32(), 0);
    EXPECT_TRUE(Items(g, firstBare).elements.empty());
    // Lists that never held an element share their type's one empty array.
    EXPECT_EQ(firstBare.Get("_items").AsRef(), secondBare.Get("_items").AsRef());

    const GameData back = SaveSystem::Deserialize(bytes);
    // Compared with an optional that holds "", so an absent name does not pass for an empty one.
    EXPECT_EQ(back.StoreName, std::optional<std::string>(""));
    EXPECT_FALSE(back.CustomPrices.has_value());
    EXPECT_FALSE((*back.SavedFurnitures)[1].SavedShelves.has_value());
    ASSERT_TRUE((*back.SavedFurnitures)[2].SavedShelves.has_value());
    EXPECT_TRUE((*back.SavedFurnitures)[2].SavedShelves->IsEmpty());
    EXPECT_FALSE((*back.SavedBoxes)[1].Name.has_value());
    EXPECT_EQ((*back.SavedBoxes)[2].Name, std::optional<std::string>(""));
    ExpectRoundTrip(game);
    ExpectRoundTrip(GameData{}); // every member absent or zero
}

TEST(SaveFile, LargeSetKeepsItsBucketsVersionAndOrder) {
    GameData game = test::GoldenGame();
    game.LicensedProducts.emplace();
    std::vector<std::int32_t> ids;
    // Spreads the ids out of numeric order: 1, 7920, 5832 and so on. 7919 shares no factor with
    // the prime 10007, so the 500 ids are distinct and each Add really adds. The largest product,
    // 499 * 7919, fits easily in 32 bits.
    for (std::int32_t i = 0; i < 500; ++i) ids.push_back((i * 7919) % 10007 + 1);
    for (const std::int32_t id : ids) game.LicensedProducts->Add(id);
    // The set grows when an id no longer fits: 431 buckets are too few for 500 ids, so the next
    // step is taken.
    ASSERT_EQ(game.LicensedProducts->Capacity(), 919); // 3, 7, 17, 37, 89, 197, 431, 919

    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
    const nrbf::Graph g = nrbf::Read(bytes);
    const nrbf::ClassObject& set =
        Record(g, g.ClassAt(g.root), "<LicensedProducts>k__BackingField");
    EXPECT_EQ(set.GetPrimitive("Capacity").AsInt32(), 919);
    // One step of the version for each id added.
    EXPECT_EQ(set.GetPrimitive("Version").AsInt32(), 500);
    const nrbf::ArrayObject& elements = g.ArrayAt(set.Get("Elements").AsRef());
    // The array holds the ids alone, 500 of them, and no slots for the unused rest of the 919.
    ASSERT_EQ(elements.elements.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(elements.elements[i].AsPrimitive().AsInt32(), ids[i]);

    const GameData back = SaveSystem::Deserialize(bytes);
    EXPECT_EQ(back.LicensedProducts->Elements(), ids);
    EXPECT_EQ(back.LicensedProducts->Capacity(), 919);
    EXPECT_EQ(back.LicensedProducts->Version(), 500);
    ExpectRoundTrip(game);
}

TEST(SaveFile, LoadedCapacitiesAndVersionsAreWrittenBack) {
    GameData game = test::GoldenGame();
    // Values that plain adding would not give: one Add leaves a list at capacity 4 and version 1.
    // If the writer worked them out from the contents instead of storing them, 16 and 41 would be
    // lost.
    game.SavedBoxes = engine::ManagedList<BoxData>::Restore(game.SavedBoxes->Items(), 16, 41);
    game.LicensedProducts = engine::ManagedHashSet::Restore({5, 6}, 89, 7);
    const std::vector<std::uint8_t> bytes = SaveSystem::Serialize(game);
    const nrbf::Graph g = nrbf::Read(bytes);
    const nrbf::ClassObject& boxes = Record(g, g.ClassAt(g.root), "<SavedBoxes>k__BackingField");
    EXPECT_EQ(Items(g, boxes).Length(), 16u);
    EXPECT_EQ(boxes.GetPrimitive("_version").AsInt32(), 41);
    ExpectRoundTrip(game);
}

// A list keeps the capacity it once grew to, however few elements it holds now, and is written
// with that many slots, the rest null: every such file must read back as it was written.
TEST(SaveFile, ListsWithLargeSpareCapacityReadBack) {
    // All of these are past 255, the longest run of nulls that a record with a one-byte count can
    // hold. The last is the largest length a signed 32-bit count can express.
    const std::int32_t capacities[] = {4096, 131072, 1 << 24, INT32_MAX};
    for (const std::int32_t capacity : capacities) {
        SCOPED_TRACE(capacity);
        GameData game = test::GoldenGame();
        game.SavedBoxes =
            engine::ManagedList<BoxData>::Restore(game.SavedBoxes->Items(), capacity, 3);
        game.CustomPrices = engine::ManagedList<CustomPrice>::Restore({}, capacity, 9);
        FurnitureData& unit = (*game.SavedFurnitures)[0];
        // The shelves are replaced before the furniture list is. The step after this builds a new
        // list from the present items, and `unit` refers into the old one.
        unit.SavedShelves =
            engine::ManagedList<ShelfData>::Restore(unit.SavedShelves->Items(), capacity, 2);
        game.SavedFurnitures =
            engine::ManagedList<FurnitureData>::Restore(game.SavedFurnitures->Items(), capacity, 5);
        const std::size_t size = SaveSystem::Serialize(game).size();
        // A run of up to 255 nulls takes two bytes and a longer one five, so the four lists add
        // about 3 bytes each, well inside the 64 allowed. Writing each null by itself would add
        // thousands of bytes even at 4096.
        EXPECT_LT(size, SaveSystem::Serialize(test::GoldenGame()).size() + 64)
            << "each list's null slots cost one record";
        ExpectRoundTrip(game);
    }
    // As the game makes it: many boxes once, all gone by the next save.
    GameData game = test::NewGame();
    // Capacity doubles from 4, and 65536 is too small for 100000 boxes, so it ends at 131072.
    // Clear empties the list and keeps that capacity.
    for (int i = 0; i < 100000; ++i) game.SavedBoxes->Add(BoxData());
    game.SavedBoxes->Clear();
    ASSERT_EQ(game.SavedBoxes->Capacity(), 131072);
    ExpectRoundTrip(game);
}

TEST(SaveFile, FurnitureNamesAreSharedPerKindAndNothingElse) {
    GameData game = test::GoldenGame();
    FurnitureData piece = (*game.SavedFurnitures)[0]; // kind 7, "Shelf"
    game.SavedFurnitures->Add(piece);                 // same kind: shares the name
    piece.FurnitureID = 8;                            // another kind of the same name
    game.SavedFurnitures->Add(piece);
    BoxData box = (*game.SavedBoxes)[0];
    game.SavedBoxes->Add(box);
    // Gives the store and both boxes the same text, so if strings were shared by content alone the
    // comparisons below would find equal references.
    game.StoreName = box.Name;

    const nrbf::Graph g = nrbf::Read(SaveSystem::Serialize(game));
    const nrbf::ClassObject& root = g.ClassAt(g.root);
    // Returns the reference and not the text: two equal references mean one string object in the
    // file, which comparing the names could not show.
    const auto nameOf = [&](const nrbf::ArrayObject& items, std::size_t i) {
        return g.ClassAt(items.elements[i].AsRef()).Get("<Name>k__BackingField").AsRef();
    };
    const nrbf::ArrayObject& pieces = Items(g, Record(g, root, "<SavedFurnitures>k__BackingField"));
    EXPECT_EQ(nameOf(pieces, 0), nameOf(pieces, 2));
    EXPECT_NE(nameOf(pieces, 0), nameOf(pieces, 3));
    EXPECT_NE(nameOf(pieces, 0), nameOf(pieces, 1)); // "Plant"
    const nrbf::ArrayObject& boxes = Items(g, Record(g, root, "<SavedBoxes>k__BackingField"));
    EXPECT_NE(nameOf(boxes, 0), nameOf(boxes, 1));
    EXPECT_NE(root.Get("<StoreName>k__BackingField").AsRef(), nameOf(boxes, 0));
    ExpectRoundTrip(game);
}

// ---- files ----

TEST(SaveSystemFiles, SavesAndLoadsUnderThePersistentDataPath) {
    test::TempDir dir;
    engine::TestHarness harness;
    // PathFor, SaveData and LoadData take their folder from this setting, so it has to be made
    // before the first of them is called.
    engine::Application::SetPersistentDataPath(dir.Path().string());
    EXPECT_EQ(SaveSystem::PathFor("GameData"), dir.Path() / "GameData.dat");
    // A save that does not exist is an empty result and not an exception.
    EXPECT_FALSE(SaveSystem::LoadData("GameData").has_value());

    SaveSystem::SaveData(test::GoldenGame(), "GameData");
    EXPECT_EQ(ReadFile(dir.Path() / "GameData.dat"), test::GoldenBytes());
    // Counts the entries of the folder. One means the save itself and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "no temporary file is left";
    const std::optional<GameData> loaded = SaveSystem::LoadData("GameData");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Dump(*loaded), Dump(test::GoldenGame()));
}

TEST(SaveSystemFiles, AnInterruptedSaveKeepsThePreviousOne) {
    test::TempDir dir;
    const fs::path path = dir.Path() / "GameData.dat";
    // Only the name is set here; the file is written further down, after the first part has
    // counted the folder's entries.
    const fs::path temp = dir.Path() / "GameData.dat.tmp-1-00000000"; // as a crash leaves it
    SaveSystem::SaveFile(test::GoldenGame(), path);
    GameData next = test::GoldenGame();
    next.StoreName = "Renamed";
    next.TotalDays = 6;

    // The process dies between writing the new file and renaming it over the old one.
    bool renameReached = false;
    // Passed to SaveFile to stand in for the rename. By throwing, it stops the save at the last
    // moment at which the old file is still in place.
    const auto dies = [&](const fs::path& from, const fs::path& to) {
        renameReached = true;
        // The temporary file must be in the folder of the save, because a rename replaces a file
        // in one step only within one file system.
        EXPECT_EQ(from.parent_path(), dir.Path());
        EXPECT_TRUE(from.filename().string().starts_with("GameData.dat.tmp-")) << from;
        EXPECT_EQ(ReadFile(from), SaveSystem::Serialize(next)); // complete before the rename
        EXPECT_EQ(ReadFile(to), test::GoldenBytes());
        throw std::runtime_error("killed");
    };
    EXPECT_THROW(SaveSystem::SaveFile(next, path, dies), std::runtime_error);
    // Without this the test could pass on an exception thrown earlier, with none of the checks in
    // the callback ever made.
    EXPECT_TRUE(renameReached);
    EXPECT_EQ(ReadFile(path), test::GoldenBytes());
    // An exception lets SaveFile clean up after itself. A killed process cannot, which is why the
    // leftover file is made by hand below.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "the temporary file is gone";

    // A half-written temporary file left by a real crash changes nothing either.
    const std::vector<std::uint8_t> half = SaveSystem::Serialize(next);
    WriteFile(temp, std::span(half).first(half.size() / 2));
    EXPECT_EQ(Dump(SaveSystem::LoadFile(path).value()), Dump(test::GoldenGame()));

    SaveSystem::SaveFile(next, path);
    EXPECT_EQ(Dump(SaveSystem::LoadFile(path).value()), Dump(next));
    // The leftover still has its half content after a full save, so that save wrote under another
    // name.
    EXPECT_EQ(ReadFile(temp),
              std::vector<std::uint8_t>(half.begin(), half.begin() + half.size() / 2))
        << "another writer's name is never written through";
}

TEST(SaveSystemFiles, UnreadableFilesAreFormatErrors) {
    test::TempDir dir;
    const fs::path path = dir.Path() / "GameData.dat";
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    WriteFile(path, junk);
    EXPECT_THROW(SaveSystem::LoadFile(path), SaveFormatError);
    // A file of zero bytes is malformed content, unlike a missing file, which loads as an empty
    // result.
    WriteFile(path, {});
    EXPECT_THROW(SaveSystem::LoadFile(path), SaveFormatError);
    // One byte past the limit, so the size alone must be enough to refuse it. resize_file needs a
    // file that exists, which the line above has seen to.
    fs::resize_file(path, SaveSystem::kMaxFileSize + 1); // sparse: never read
    EXPECT_THROW(SaveSystem::LoadFile(path), SaveFormatError);
    // Trouble with the path itself stays a filesystem error, so a caller can tell it from a file
    // whose content is bad.
    EXPECT_THROW(SaveSystem::LoadFile(dir.Path()), fs::filesystem_error); // a folder
}

TEST(SaveSystemFiles, MoveAsideKeepsTheFileUnderAUniqueName) {
    using namespace std::chrono;
    test::TempDir dir;
    const fs::path path = dir.Path() / "GameData.dat";
    // A fixed moment, 5 March 2024 at 13:07:09, makes the name predictable, and using it twice
    // forces the two names to collide.
    const system_clock::time_point when = sys_days{year{2024} / 3 / 5} + 13h + 7min + 9s;

    const std::vector<std::uint8_t> first = {1, 2, 3};
    WriteFile(path, first);
    const fs::path a = SaveSystem::MoveAside(path, when);
    EXPECT_EQ(a, dir.Path() / "GameData.dat.bad-20240305T130709");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadFile(a), first);

    const std::vector<std::uint8_t> second = {4, 5};
    WriteFile(path, second);
    const fs::path b = SaveSystem::MoveAside(path, when);
    // The plain name is taken by the first file, so the second gets "-2" and both keep their
    // content.
    EXPECT_EQ(b, dir.Path() / "GameData.dat.bad-20240305T130709-2");
    EXPECT_EQ(ReadFile(a), first);
    EXPECT_EQ(ReadFile(b), second);

    EXPECT_THROW(SaveSystem::MoveAside(path), fs::filesystem_error); // nothing there any more
}

} // namespace
