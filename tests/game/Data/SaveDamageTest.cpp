#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/serial/NrbfScalars.h"
#include "engine/serial/NrbfWriter.h"
#include "game/Data/SaveSystem.h"
#include "tests/game/Data/SaveTestSupport.h"

using namespace Veltrane::Marlowick;
using test::Dump;
namespace nrbf = engine::nrbf;

namespace {

using Bytes = std::vector<std::uint8_t>;

void ExpectFormatError(std::span<const std::uint8_t> bytes) {
    try {
        SaveSystem::Deserialize(bytes);
        ADD_FAILURE() << "read without an error";
    } catch (const SaveFormatError& e) {
        EXPECT_GT(std::string_view(e.what()).size(), std::string_view("save file: ").size());
    }
}

TEST(SaveDamage, EveryCutIsAnError) {
    const Bytes golden = test::GoldenBytes();
    // Every prefix: each record boundary and every byte inside a record.
    for (std::size_t n = 0; n < golden.size(); ++n) {
        SCOPED_TRACE(n);
        ExpectFormatError(std::span(golden).first(n));
    }
    Bytes longer = golden;
    longer.push_back(0x00);
    ExpectFormatError(longer);
}

std::size_t Find(const Bytes& bytes, const test::Bytes& pattern) {
    const auto at =
        std::search(bytes.begin(), bytes.end(), pattern.data.begin(), pattern.data.end());
    if (at == bytes.end()) throw std::logic_error("pattern not in the golden file");
    return static_cast<std::size_t>(at - bytes.begin());
}

void PutI32(Bytes& bytes, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i));
}

TEST(SaveDamage, DamagedBytesAreErrors) {
    const Bytes golden = test::GoldenBytes();
    const auto at = [&](std::initializer_list<std::uint8_t> pattern) {
        test::Bytes b;
        b.Raw(pattern);
        return Find(golden, b);
    };
    // Offsets of a few records, found by their first bytes.
    const std::size_t summary = at({0x05, 0x09, 0, 0, 0, 0x1E}); // class record of id 9
    const std::size_t furnitureArray = at({0x07, 0x0A, 0, 0, 0, 0x00, 0x01, 0, 0, 0});
    const std::size_t nullRun = at({0x09, 0x10, 0, 0, 0, 0x0D, 0x02}) + 5;
    const std::size_t elements = at({0x0F, 0x0E, 0, 0, 0});
    const std::size_t summaryRef = at({0x09, 0x09, 0, 0, 0, 0x0A}); // last two root members
    const std::size_t boxRef = at({0x09, 0x11, 0, 0, 0});
    const std::size_t boxListSize = at({0x09, 0x0B, 0, 0, 0}) + 5;
    const std::size_t plant = at({0x01, 0x10, 0, 0, 0, 0x0F, 0, 0, 0});
    const std::size_t setCapacity = at({0x09, 0x0D, 0, 0, 0}) + 5;
    const std::size_t money = Find(golden, test::Bytes().Str("1520.75"));
    const std::size_t storeName = Find(golden, test::Bytes().Str("Corner Shop"));
    const std::size_t rootMembers =
        Find(golden, test::Bytes().Str("Veltrane.Marlowick.GameData")) + 28;

    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        {"unknown record type", [&](Bytes& b) { b[summary] = 0x63; }},
        {"class without member types", [&](Bytes& b) { b[summary] = 0x03; }},
        {"method call record", [&](Bytes& b) { b[summary] = 0x15; }},
        {"stream version 2.0", [&](Bytes& b) { PutI32(b, 9, 2); }},
        {"huge array length", [&](Bytes& b) { PutI32(b, furnitureArray + 10, 0x7FFFFFFF); }},
        {"huge primitive array", [&](Bytes& b) { PutI32(b, elements + 5, 0x10000000); }},
        {"huge member count", [&](Bytes& b) { PutI32(b, rootMembers, 0x7FFFFFFF); }},
        {"huge string length",
         [&](Bytes& b) {
             b[storeName] = 0xFF;
             b.insert(b.begin() + std::ptrdiff_t(storeName) + 1, {0xFF, 0xFF, 0xFF, 0x07});
         }},
        {"null run past the array", [&](Bytes& b) { b[nullRun + 1] = 0x09; }},
        {"reference to a missing object", [&](Bytes& b) { PutI32(b, summaryRef + 1, 99); }},
        {"price behind the summary reference", [&](Bytes& b) { PutI32(b, summaryRef + 1, 18); }},
        {"furniture among the boxes", [&](Bytes& b) { PutI32(b, boxRef + 1, 15); }},
        {"box list behind the furniture list",
         [&](Bytes& b) {
             PutI32(b, at({0x09, 0x05, 0, 0, 0}) + 1, 6);
         }},
        {"list size above its array", [&](Bytes& b) { PutI32(b, boxListSize, 5); }},
        {"negative list size", [&](Bytes& b) { PutI32(b, boxListSize, -1); }},
        {"unknown class record id", [&](Bytes& b) { PutI32(b, plant + 5, 77); }},
        {"duplicate object id", [&](Bytes& b) { PutI32(b, plant + 1, 15); }},
        {"set capacity below its count", [&](Bytes& b) { PutI32(b, setCapacity, 2); }},
        {"malformed decimal", [&](Bytes& b) { b[money + 3] = 'x'; }},
        {"root id not in the stream", [&](Bytes& b) { PutI32(b, 1, 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = golden;
        c.damage(damaged);
        ExpectFormatError(damaged);
    }
}

TEST(SaveDamage, StreamsOfOtherThingsAreNotGames) {
    ExpectFormatError(nrbf::SerializeString("GameData"));
    ExpectFormatError(nrbf::SerializeInt32(5));
}

// ---- well-formed streams whose graph is not a saved game ----

nrbf::ClassObject& Root(nrbf::Graph& g) {
    return g.ClassAt(g.root);
}
nrbf::ClassObject& Record(nrbf::Graph& g, nrbf::ClassObject& owner, std::string_view member) {
    return g.ClassAt(owner.Get(member).AsRef());
}
nrbf::ArrayObject& Items(nrbf::Graph& g, nrbf::ClassObject& list) {
    return g.ArrayAt(list.Get("_items").AsRef());
}
nrbf::ClassObject& Boxes(nrbf::Graph& g) {
    return Record(g, Root(g), "<SavedBoxes>k__BackingField");
}
nrbf::ClassObject& Set(nrbf::Graph& g) {
    return Record(g, Root(g), "<LicensedProducts>k__BackingField");
}
nrbf::ClassObject& Piece(nrbf::Graph& g, std::size_t i) {
    nrbf::ClassObject& list = Record(g, Root(g), "<SavedFurnitures>k__BackingField");
    return g.ClassAt(Items(g, list).elements[i].AsRef());
}

// The same values under another class record.
nrbf::ClassObject Reclassed(std::string name, std::string library,
                            std::vector<nrbf::MemberInfo> members,
                            std::vector<nrbf::Value> values) {
    nrbf::ClassObject copy(
        nrbf::ClassInfo::Make(std::move(name), std::move(library), std::move(members)));
    copy.values = std::move(values);
    return copy;
}

void WithMembers(nrbf::ClassObject& object, std::vector<nrbf::MemberInfo> members,
                 std::vector<nrbf::Value> values) {
    object =
        Reclassed(object.info->name, object.info->library, std::move(members), std::move(values));
}

TEST(SaveDamage, GraphsThatAreNotSavedGamesAreErrors) {
    using nrbf::PrimitiveType;
    using nrbf::PrimitiveValue;
    using nrbf::TypeInfo;
    using nrbf::Value;
    struct Case {
        const char* name;
        std::function<void(nrbf::Graph&)> damage;
    };
    const Case cases[] = {
        {"root is the summary",
         [](nrbf::Graph& g) { g.root = Root(g).Get("<CurrentSummary>k__BackingField").AsRef(); }},
        {"game class written as a system class",
         [](nrbf::Graph& g) {
             nrbf::ClassObject& r = Root(g);
             r = Reclassed(r.info->name, "", r.info->members, r.values);
         }},
        {"member missing",
         [](nrbf::Graph& g) {
             nrbf::ClassObject& r = Root(g);
             auto members = r.info->members;
             auto values = r.values;
             members.pop_back();
             values.pop_back();
             WithMembers(r, members, values);
         }},
        {"unknown member",
         [](nrbf::Graph& g) {
             nrbf::ClassObject& r = Root(g);
             auto members = r.info->members;
             auto values = r.values;
             members.push_back(
                 {"<Cheat>k__BackingField", TypeInfo::Primitive(PrimitiveType::Int32)});
             values.emplace_back(PrimitiveValue::Int32(1));
             WithMembers(r, members, values);
         }},
        {"member of another type",
         [](nrbf::Graph& g) {
             nrbf::ClassObject& r = Root(g);
             auto members = r.info->members;
             auto values = r.values;
             const int level = r.info->IndexOf("<CurrentLevel>k__BackingField");
             members[level].type = TypeInfo::Primitive(PrimitiveType::Int64);
             values[level] = PrimitiveValue::Int64(3);
             WithMembers(r, members, values);
         }},
        {"null list element",
         [](nrbf::Graph& g) { Items(g, Boxes(g)).elements[0] = Value::Null(); }},
        {"a slot past the size holds a box",
         [](nrbf::Graph& g) {
             const nrbf::ObjectRef copy = g.Add(g.ClassAt(Items(g, Boxes(g)).elements[0].AsRef()));
             nrbf::ArrayObject& items = Items(g, Boxes(g));
             items.elements.resize(2, Value::Null());
             items.elements[1] = copy;
         }},
        {"size above the array",
         [](nrbf::Graph& g) { Boxes(g).Set("_size", PrimitiveValue::Int32(9)); }},
        {"list items are a string",
         [](nrbf::Graph& g) {
             const nrbf::ObjectRef text = g.AddString("items");
             Boxes(g).Set("_items", text);
         }},
        {"items array of shelves in a box list",
         [](nrbf::Graph& g) {
             Items(g, Boxes(g)).elementType = TypeInfo::Class(
                 "Veltrane.Marlowick.ShelfData", std::string(SaveSchema::kGameLibrary));
         }},
        {"two pieces share one shelf list",
         [](nrbf::Graph& g) {
             const Value shelves = Piece(g, 0).Get("<SavedShelves>k__BackingField");
             Piece(g, 1).Set("<SavedShelves>k__BackingField", shelves);
         }},
        {"a location by reference",
         [](nrbf::Graph& g) {
             const nrbf::ClassObject location =
                 Piece(g, 0).Get("<Location>k__BackingField").AsInline();
             const nrbf::ObjectRef ref = g.Add(location);
             Piece(g, 0).Set("<Location>k__BackingField", ref);
         }},
        {"summary is a string",
         [](nrbf::Graph& g) {
             const nrbf::ObjectRef text = g.AddString("summary");
             Root(g).Set("<CurrentSummary>k__BackingField", text);
         }},
        {"set with elements but no buckets",
         [](nrbf::Graph& g) { Set(g).Set("Capacity", PrimitiveValue::Int32(0)); }},
        {"set with buckets but no elements",
         [](nrbf::Graph& g) {
             nrbf::ClassObject& s = Set(g);
             auto members = s.info->members;
             auto values = s.values;
             members.pop_back();
             values.pop_back();
             WithMembers(s, members, values);
         }},
        {"an id twice in the set",
         [](nrbf::Graph& g) {
             nrbf::ArrayObject& ids = g.ArrayAt(Set(g).Get("Elements").AsRef());
             ids.elements[1] = ids.elements[0];
         }},
        {"comparer of another class",
         [](nrbf::Graph& g) {
             const nrbf::ObjectRef other = g.Add(nrbf::ClassObject(nrbf::ClassInfo::Make(
                 "System.Collections.Generic.ObjectEqualityComparer`1[[System.Int32, mscorlib]]",
                 "", {})));
             Set(g).Set("Comparer", other);
         }},
        {"set from another library",
         [](nrbf::Graph& g) {
             nrbf::ClassObject& s = Set(g);
             s = Reclassed(s.info->name, "System.Collections, Version=4.0.0.0", s.info->members,
                           s.values);
         }},
        {"decimal beyond the range",
         [](nrbf::Graph& g) {
             Root(g).Set("<PlayerMoney>k__BackingField",
                         PrimitiveValue::Decimal("79228162514264337593543950336"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrbf::Graph g = SaveSchema::ToGraph(test::GoldenGame());
        c.damage(g);
        ExpectFormatError(nrbf::Write(g));
    }
}

TEST(SaveDamage, OneStringBehindEveryNameCannotBlowUp) {
    GameData game = test::GoldenGame();
    BoxData box = (*game.SavedBoxes)[0];
    game.SavedBoxes.emplace();
    for (int i = 0; i < 2000; ++i) game.SavedBoxes->Add(box);
    nrbf::Graph g = SaveSchema::ToGraph(game);
    const nrbf::ObjectRef big = g.AddString(std::string(200000, 'x'));
    for (nrbf::Value& slot : Items(g, Boxes(g)).elements)
        if (!slot.IsNull()) g.ClassAt(slot.AsRef()).Set("<Name>k__BackingField", big);
    ExpectFormatError(nrbf::Write(g)); // 400 MB of names from a file under 1 MB
}

// Older saves name the game's library otherwise, and another runtime may give System.Core
// another key token: both must read.
TEST(SaveDamage, ForeignLibraryNamesAreAccepted) {
    const std::string game(SaveSchema::kGameLibrary);
    const std::string set(SaveSchema::kSetLibrary);
    const std::string otherGame =
        "StoreScripts, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";
    const std::string otherSet =
        "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const auto rename = [&](std::string s) {
        for (const auto& [from, to] : {std::pair{game, otherGame}, std::pair{set, otherSet}})
            for (std::size_t at; (at = s.find(from)) != std::string::npos;)
                s.replace(at, from.size(), to);
        return s;
    };
    nrbf::Graph g = SaveSchema::ToGraph(test::GoldenGame());
    std::function<void(nrbf::ClassObject&)> renameClass = [&](nrbf::ClassObject& object) {
        auto members = object.info->members;
        for (nrbf::MemberInfo& m : members) {
            m.type.className = rename(m.type.className);
            m.type.library = rename(m.type.library);
        }
        object.info =
            nrbf::ClassInfo::Make(rename(object.info->name), rename(object.info->library), members);
        for (nrbf::Value& v : object.values)
            if (v.kind == nrbf::ValueKind::Inline) renameClass(*v.inlineObject);
    };
    for (nrbf::Object& object : g.objects) {
        if (auto* c = std::get_if<nrbf::ClassObject>(&object)) renameClass(*c);
        if (auto* a = std::get_if<nrbf::ArrayObject>(&object))
            a->elementType.library = rename(a->elementType.library);
    }
    const Bytes foreign = nrbf::Write(g);
    ASSERT_NE(foreign, test::GoldenBytes());
    const GameData read = SaveSystem::Deserialize(foreign);
    EXPECT_EQ(Dump(read), Dump(test::GoldenGame()));
    EXPECT_EQ(SaveSystem::Serialize(read), test::GoldenBytes()); // saved again under our names
}

} // namespace
