/*
 * Keeps one table of the classes a save may hold and uses it in both directions. The rows for game
 * classes are built at compile time from each record's fields, while the list, set and comparer
 * rows are spelled out by hand. For writing, the rows become class infos with exact names and
 * libraries, built once and then shared by the graph writer. For reading, type names found in a
 * file are compared with the same rows, more loosely where libraries are concerned. Both
 * directions find a row by its ClassId, so the order of the table is part of its meaning.
 */
#include "game/Data/SaveSchemaTable.h"

#include "game/Data/SaveFields.h"
#include "game/Data/SaveSchema.h"

#include <array>
#include <type_traits>
#include <vector>

namespace Veltrane::Marlowick::save_schema {

namespace {

namespace nrbf = engine::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;

// The trailing dot belongs here: GameClassName appends the bare name directly, and IsGameClass
// counts the dot in its length test.
constexpr std::string_view kNamespace = "Veltrane.Marlowick.";
constexpr std::string_view kList = "System.Collections.Generic.List`1";
constexpr std::string_view kHashSet = "System.Collections.Generic.HashSet`1";
constexpr std::string_view kComparer = "System.Collections.Generic.GenericEqualityComparer`1";
constexpr std::string_view kInt32Name = "System.Int32";

constexpr SlotType Primitive(PrimitiveType p) {
    return {Kind::Primitive, p, {}};
}
constexpr SlotType kInt32 = Primitive(PrimitiveType::Int32);
constexpr SlotType kInt64 = Primitive(PrimitiveType::Int64);
constexpr SlotType kSingle = Primitive(PrimitiveType::Single);
constexpr SlotType kBoolean = Primitive(PrimitiveType::Boolean);
constexpr SlotType kDecimal = Primitive(PrimitiveType::Decimal);
constexpr SlotType kText{Kind::Text, PrimitiveType::Int32, {}};
// The primitive is a filler for these kinds, as it is for kText: Matches and WriteType look at it
// only when the kind is Primitive.
constexpr SlotType Of(Kind kind, std::string_view record = {}) {
    return {kind, PrimitiveType::Int32, record};
}

template <class F>
constexpr SlotType SlotOf() {
    // Struct and Record share a slot type because a member is declared with the same class either
    // way; only its value differs, held inline or referred to.
    if constexpr (F::wire == Wire::Int32)
        return kInt32;
    else if constexpr (F::wire == Wire::Int64)
        return kInt64;
    else if constexpr (F::wire == Wire::Single)
        return kSingle;
    else if constexpr (F::wire == Wire::Boolean)
        return kBoolean;
    else if constexpr (F::wire == Wire::Money)
        return kDecimal;
    else if constexpr (F::wire == Wire::Text || F::wire == Wire::KindName)
        return kText;
    else if constexpr (F::wire == Wire::Struct || F::wire == Wire::Record)
        return Of(Kind::Record, SaveRecord<ReferredType<F>>::Name);
    else if constexpr (F::wire == Wire::List)
        return Of(Kind::List, SaveRecord<ReferredType<F>>::Name);
    else
        return Of(Kind::Set);
}

// A record's members as the schema knows them, made from its fields.
template <class T>
constexpr auto kMembersOf = std::apply(
    [](const auto&... fields) {
        // Members come out in the order of the Fields tuple, and the graph writer fills values by
        // position, so that order is the file's order. The reference must be stripped from the
        // type first, since SlotOf reads F::wire and a reference type has no members.
        return std::array<MemberDef, sizeof...(fields)>{
            MemberDef{fields.name, SlotOf<std::remove_cvref_t<decltype(fields)>>()}...};
    },
    SaveRecord<T>::Fields);

template <class T>
constexpr ClassDef GameClass() {
    return {Family::Game, SaveRecord<T>::Name, kMembersOf<T>, SaveRecord<T>::Name};
}

// A list's own members: its backing array, its count and its change counter.
template <class T>
constexpr MemberDef kListMembers[] = {
    {"_items", Of(Kind::Items, SaveRecord<T>::Name)}, {"_size", kInt32}, {"_version", kInt32}};

template <class T>
constexpr ClassDef ListClass(std::string_view display) {
    // The name is the element record's, not the list's own; MakeInfo and ClassMatches wrap it in
    // the generic list name when they need the full one.
    return {Family::List, SaveRecord<T>::Name, kListMembers<T>, display};
}

// The set writes itself: change counter, comparer, bucket count, then its elements.
constexpr MemberDef kIdSet[] = {
    {"Version", kInt32},
    {"Comparer", Of(Kind::Comparer)},
    {"Capacity", kInt32},
    {"Elements", Of(Kind::Ids), true},
};

// Indexed by ClassId.
constexpr ClassDef kClasses[kClassCount] = {
    GameClass<GameData>(),
    GameClass<FurnitureData>(),
    GameClass<BoxData>(),
    GameClass<ShelfData>(),
    GameClass<SummaryData>(),
    GameClass<MissionData>(),
    GameClass<CustomPrice>(),
    GameClass<Location>(),
    GameClass<Orientation>(),
    ListClass<FurnitureData>("list of FurnitureData"),
    ListClass<BoxData>("list of BoxData"),
    ListClass<CustomPrice>("list of CustomPrice"),
    ListClass<ShelfData>("list of ShelfData"),
    {Family::Set, {}, kIdSet, "set of Int32"},
    {Family::Comparer, {}, {}, "comparer of Int32"},
};

// The table is filled by position, so a ClassId moved without its row would silently pair a record
// with another's members. This turns such a slip into a compile error. Records without a ListId
// skip the list half, and the set and comparer rows are not covered, so their places must be kept
// by hand.
template <class T>
constexpr bool AtItsIds() {
    const ClassDef& own = kClasses[static_cast<std::size_t>(SaveRecord<T>::Id)];
    bool placed = own.family == Family::Game && own.name == SaveRecord<T>::Name;
    if constexpr (requires { SaveRecord<T>::ListId; }) {
        const ClassDef& list = kClasses[static_cast<std::size_t>(SaveRecord<T>::ListId)];
        placed = placed && list.family == Family::List && list.name == SaveRecord<T>::Name;
    }
    return placed;
}
static_assert(AtItsIds<GameData>() && AtItsIds<FurnitureData>() && AtItsIds<BoxData>() &&
                  AtItsIds<ShelfData>() && AtItsIds<SummaryData>() && AtItsIds<MissionData>() &&
                  AtItsIds<CustomPrice>() && AtItsIds<Location>() && AtItsIds<Orientation>(),
              "a record's class id does not index its class");

std::string Generic(std::string_view generic, std::string_view argument, std::string_view library) {
    std::string name(generic);
    name.append("[[").append(argument).append(", ").append(library).append("]]");
    return name;
}

// "<generic>[[<argument>, <any library>]]"
bool IsGeneric(std::string_view name, std::string_view generic, std::string_view argument) {
    if (!name.starts_with(generic)) return false;
    name.remove_prefix(generic.size());
    if (!name.starts_with("[[") || !name.ends_with("]]")) return false;
    // Both bracket pairs were just found and cannot overlap, so the name has at least four
    // characters and the subtraction cannot wrap.
    name = name.substr(2, name.size() - 4);
    if (!name.starts_with(argument)) return false;
    name.remove_prefix(argument.size());
    // Requiring the separator right after the argument keeps a longer type name, such as BoxDataX
    // for BoxData, from passing as a prefix match.
    if (!name.starts_with(", ")) return false;
    name.remove_prefix(2);
    // Refusing brackets in the library part rules out a second type argument, as in "System.Int32,
    // a],[System.Int32, b", which would otherwise read as one long library name.
    return !name.empty() && name.find_first_of("[]") == std::string_view::npos;
}

bool IsGameGeneric(std::string_view name, std::string_view generic, std::string_view record) {
    return IsGeneric(name, generic, GameClassName(record));
}

bool IsSetLibrary(std::string_view library) {
    // The comma keeps out libraries whose names merely begin alike, such as "System.Core.Other".
    return library == "System.Core" || library.starts_with("System.Core,");
}

std::string GameLibrary() {
    return std::string(SaveSchema::kGameLibrary);
}

nrbf::TypeInfo WriteType(const SlotType& def) {
    switch (def.kind) {
    case Kind::Primitive:
        return nrbf::TypeInfo::Primitive(def.primitive);
    case Kind::Text:
        return nrbf::TypeInfo::String();
    case Kind::Record:
        return nrbf::TypeInfo::Class(GameClassName(def.record), GameLibrary());
    case Kind::List:
        // System classes carry no library of their own here; the game's library appears only
        // inside the brackets, attached to the element type.
        return nrbf::TypeInfo::SystemClass(
            Generic(kList, GameClassName(def.record), SaveSchema::kGameLibrary));
    case Kind::Items:
        return nrbf::TypeInfo::Class(GameClassName(def.record) + "[]", GameLibrary());
    case Kind::Set:
        return nrbf::TypeInfo::Class(Generic(kHashSet, kInt32Name, SaveSchema::kCoreLibrary),
                                     std::string(SaveSchema::kSetLibrary));
    case Kind::Comparer:
        return nrbf::TypeInfo::SystemClass(
            Generic(kComparer, kInt32Name, SaveSchema::kCoreLibrary));
    case Kind::Ids:
        return nrbf::TypeInfo::PrimitiveArray(PrimitiveType::Int32);
    }
    return {};
}

// Takes only the first memberCount members, so a row can also describe a shorter form of its
// class. The library stays empty for lists and comparers, which is also how ClassMatches
// recognises a system class.
std::shared_ptr<const nrbf::ClassInfo> MakeInfo(const ClassDef& def, std::size_t memberCount) {
    std::string name;
    std::string library;
    switch (def.family) {
    case Family::Game:
        name = GameClassName(def.name);
        library = GameLibrary();
        break;
    case Family::List:
        name = Generic(kList, GameClassName(def.name), SaveSchema::kGameLibrary);
        break;
    case Family::Set:
        name = Generic(kHashSet, kInt32Name, SaveSchema::kCoreLibrary);
        library = std::string(SaveSchema::kSetLibrary);
        break;
    case Family::Comparer:
        name = Generic(kComparer, kInt32Name, SaveSchema::kCoreLibrary);
        break;
    }
    std::vector<nrbf::MemberInfo> members;
    for (std::size_t i = 0; i < memberCount; ++i)
        members.push_back({std::string(def.members[i].name), WriteType(def.members[i].type)});
    return nrbf::ClassInfo::Make(std::move(name), std::move(library), std::move(members));
}

WriteInfos MakeWriteInfos() {
    WriteInfos w;
    for (std::size_t i = 0; i < kClassCount; ++i) {
        w.infos[i] = MakeInfo(kClasses[i], kClasses[i].members.size());
        // Only records become elements of class arrays; the set's ids go into a primitive array,
        // so the other rows need no element type.
        if (kClasses[i].family == Family::Game)
            w.elementTypes[i] = WriteType(Of(Kind::Record, kClasses[i].name));
    }
    const ClassDef& set = kClasses[static_cast<std::size_t>(ClassId::IdSet)];
    // Leaves out Elements, which must therefore stay last in kIdSet: 4 - 1 = 3 keeps Version,
    // Comparer and Capacity, exactly the three values the graph writer adds for a set without
    // buckets.
    w.setWithoutElements = MakeInfo(set, set.members.size() - 1);
    return w;
}

} // namespace

const ClassDef& Definition(ClassId id) {
    return kClasses[static_cast<std::size_t>(id)];
}

std::string GameClassName(std::string_view name) {
    std::string full(kNamespace);
    full.append(name);
    return full;
}

bool IsGameClass(std::string_view fullName, std::string_view name) {
    // The length test makes prefix and name meet exactly. For BoxData it wants 19 + 7 = 26
    // characters, so "Veltrane.Marlowick.Old.BoxData" with 30 fails although it starts and ends
    // correctly.
    return fullName.size() == kNamespace.size() + name.size() && fullName.starts_with(kNamespace) &&
           fullName.ends_with(name);
}

// Compares a member's declared type with its slot. Only the set's own library is checked; for game
// classes and generic arguments the library may be anything, so saves naming another one still
// match.
bool Matches(const nrbf::TypeInfo& type, const SlotType& def) {
    switch (def.kind) {
    case Kind::Primitive:
        return type.type == BinaryType::Primitive && type.primitive == def.primitive;
    case Kind::Text:
        return type.type == BinaryType::String;
    case Kind::Record:
        return type.type == BinaryType::Class && IsGameClass(type.className, def.record);
    case Kind::List:
        return type.type == BinaryType::SystemClass &&
               IsGameGeneric(type.className, kList, def.record);
    case Kind::Items: {
        std::string_view name = type.className;
        // The suffix test has to come first: it guarantees the two characters that the substr
        // drops.
        return type.type == BinaryType::Class && name.ends_with("[]") &&
               IsGameClass(name.substr(0, name.size() - 2), def.record);
    }
    case Kind::Set:
        return type.type == BinaryType::Class && IsSetLibrary(type.library) &&
               IsGeneric(type.className, kHashSet, kInt32Name);
    case Kind::Comparer:
        return type.type == BinaryType::SystemClass &&
               IsGeneric(type.className, kComparer, kInt32Name);
    case Kind::Ids:
        return type.type == BinaryType::PrimitiveArray && type.primitive == PrimitiveType::Int32;
    }
    return false;
}

// Judges the class by name and library alone; its members are not compared here. A game class must
// name some library, whichever it is, while lists and comparers must name none.
bool ClassMatches(const nrbf::ClassInfo& info, const ClassDef& def) {
    switch (def.family) {
    case Family::Game:
        return !info.library.empty() && IsGameClass(info.name, def.name);
    case Family::List:
        return info.library.empty() && IsGameGeneric(info.name, kList, def.name);
    case Family::Set:
        return IsSetLibrary(info.library) && IsGeneric(info.name, kHashSet, kInt32Name);
    case Family::Comparer:
        return info.library.empty() && IsGeneric(info.name, kComparer, kInt32Name);
    }
    return false;
}

const WriteInfos& WriteInfos::Instance() {
    // Built on the first call, once even if threads race for it, and kept until the program ends,
    // so a graph writer may hold a plain reference to it.
    static const WriteInfos infos = MakeWriteInfos();
    return infos;
}

} // namespace Veltrane::Marlowick::save_schema
