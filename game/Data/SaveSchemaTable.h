// game/Data/SaveSchemaTable.h
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/serial/NrbfGraph.h"

// The save file's classes and members as one table, shared by the writer (which turns it into
// exact class records) and the reader (which checks what a file declares against it). The
// game's own records take their members from their field lists (SaveFields.h); the list, set
// and comparer classes are the runtime's, declared here.
namespace Veltrane::Marlowick::save_schema {

enum class ClassId : std::uint8_t {
    GameData,
    Furniture,
    Box,
    Shelf,
    Summary,
    Mission,
    Price,
    Location,
    Orientation,
    FurnitureList,
    BoxList,
    PriceList,
    ShelfList,
    IdSet,
    Comparer,
};
constexpr std::size_t kClassCount = 15;

enum class Kind : std::uint8_t {
    Primitive,
    Text,
    Record,   // a Veltrane.Marlowick class
    List,     // System.Collections.Generic.List of a Veltrane.Marlowick class
    Items,    // a list's backing array
    Set,      // the hash set of Int32
    Comparer, // the set's equality comparer
    Ids,      // the set's elements
};

struct SlotType {
    Kind kind = Kind::Primitive;
    engine::nrbf::PrimitiveType primitive = engine::nrbf::PrimitiveType::Int32;
    std::string_view record; // Record, List, Items: the class name without its namespace
};

struct MemberDef {
    std::string_view name;
    SlotType type;
    bool optional = false; // only the set's Elements, absent while it has no buckets
};

enum class Family : std::uint8_t { Game, List, Set, Comparer };

struct ClassDef {
    Family family;
    std::string_view name; // Game: the class without its namespace; List: its element class
    std::span<const MemberDef> members;
    std::string_view display; // for error messages
};

const ClassDef& Definition(ClassId id);

// "Veltrane.Marlowick.<name>"
std::string GameClassName(std::string_view name);
bool IsGameClass(std::string_view fullName, std::string_view name);

// Reading: library names of game classes and of generic arguments may be anything, the set's
// library any System.Core; everything else must be exactly as written.
bool Matches(const engine::nrbf::TypeInfo& type, const SlotType& def);
bool ClassMatches(const engine::nrbf::ClassInfo& info, const ClassDef& def);

// Writing: the class records our files carry, made once.
struct WriteInfos {
    std::array<std::shared_ptr<const engine::nrbf::ClassInfo>, kClassCount> infos;
    std::array<engine::nrbf::TypeInfo, kClassCount> elementTypes; // list elements only
    std::shared_ptr<const engine::nrbf::ClassInfo> setWithoutElements;

    const std::shared_ptr<const engine::nrbf::ClassInfo>& Get(ClassId id) const {
        return infos[static_cast<std::size_t>(id)];
    }
    const engine::nrbf::TypeInfo& ElementType(ClassId id) const {
        return elementTypes[static_cast<std::size_t>(id)];
    }

    static const WriteInfos& Instance();
};

} // namespace Veltrane::Marlowick::save_schema
