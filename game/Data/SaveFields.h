// game/Data/SaveFields.h
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "game/Data/GameData.h"
#include "game/Data/SaveSchemaTable.h"

// Each saved record's members, in the order the file holds them, with the name and wire type
// each is written under and the struct member it comes from. The schema, the writer and the
// reader all walk these lists, so a member is added, moved or renamed here and nowhere else.
namespace Veltrane::Marlowick::save_schema {

// How a member goes into the file.
enum class Wire : std::uint8_t {
    Int32,
    Int64,
    Single,
    Boolean,
    Money,    // a decimal, as its text
    Text,     // a string of its own
    KindName, // one string per kind, referred back to by every further record of the kind
    Struct,   // a value type written in place
    Record,   // an optional record written as an object of its own
    List,     // an optional list of records
    Set,      // the optional set of ids
};

template <Wire W, class Owner, class Member>
struct Field {
    static constexpr Wire wire = W;
    using OwnerType = Owner;
    using MemberType = Member;

    std::string_view name;
    Member Owner::*member;
    std::int32_t Owner::*kind = nullptr; // KindName: the member that tells the kind
};

// The record a saved struct is: its class, its name without the namespace and its fields.
// Records that lists hold also name the list's class. A struct without one is not saved.
template <class T>
struct SaveRecord;

// A field's member type must be the one its wire type writes: each maker takes only that.
namespace field {

template <class O>
constexpr Field<Wire::Int32, O, std::int32_t> Int32(std::string_view name, std::int32_t O::*m) {
    return {name, m};
}
template <class O>
constexpr Field<Wire::Int64, O, std::int64_t> Int64(std::string_view name, std::int64_t O::*m) {
    return {name, m};
}
template <class O>
constexpr Field<Wire::Single, O, float> Single(std::string_view name, float O::*m) {
    return {name, m};
}
template <class O>
constexpr Field<Wire::Boolean, O, bool> Boolean(std::string_view name, bool O::*m) {
    return {name, m};
}
template <class O>
constexpr Field<Wire::Money, O, engine::Decimal> Money(std::string_view name,
                                                       engine::Decimal O::*m) {
    return {name, m};
}
template <class O>
constexpr Field<Wire::Text, O, Marlowick::Text> Text(std::string_view name, Marlowick::Text O::*m) {
    return {name, m};
}
template <class O>
constexpr Field<Wire::KindName, O, Marlowick::Text>
KindName(std::string_view name, Marlowick::Text O::*m, std::int32_t O::*kind) {
    return {name, m, kind};
}
template <class O, class S>
constexpr Field<Wire::Struct, O, S> Struct(std::string_view name, S O::*m) {
    return {name, m};
}
template <class O, class R>
constexpr Field<Wire::Record, O, std::optional<R>> Record(std::string_view name,
                                                          std::optional<R> O::*m) {
    return {name, m};
}
template <class O, class E>
constexpr Field<Wire::List, O, std::optional<engine::ManagedList<E>>>
List(std::string_view name, std::optional<engine::ManagedList<E>> O::*m) {
    return {name, m};
}
template <class O>
constexpr Field<Wire::Set, O, std::optional<engine::ManagedHashSet>>
Set(std::string_view name, std::optional<engine::ManagedHashSet> O::*m) {
    return {name, m};
}

} // namespace field

template <>
struct SaveRecord<Location> {
    static constexpr ClassId Id = ClassId::Location;
    static constexpr std::string_view Name = "Location";
    static constexpr auto Fields = std::tuple{
        field::Single("<X>k__BackingField", &Location::X),
        field::Single("<Y>k__BackingField", &Location::Y),
        field::Single("<Z>k__BackingField", &Location::Z),
    };
};

template <>
struct SaveRecord<Orientation> {
    static constexpr ClassId Id = ClassId::Orientation;
    static constexpr std::string_view Name = "Orientation";
    static constexpr auto Fields = std::tuple{
        field::Single("<X>k__BackingField", &Orientation::X),
        field::Single("<Y>k__BackingField", &Orientation::Y),
        field::Single("<Z>k__BackingField", &Orientation::Z),
        field::Single("<W>k__BackingField", &Orientation::W),
    };
};

template <>
struct SaveRecord<ShelfData> {
    static constexpr ClassId Id = ClassId::Shelf;
    static constexpr ClassId ListId = ClassId::ShelfList;
    static constexpr std::string_view Name = "ShelfData";
    static constexpr auto Fields = std::tuple{
        field::Int32("<ProductID>k__BackingField", &ShelfData::ProductID),
        field::Int32("<Quantity>k__BackingField", &ShelfData::Quantity),
    };
};

template <>
struct SaveRecord<FurnitureData> {
    static constexpr ClassId Id = ClassId::Furniture;
    static constexpr ClassId ListId = ClassId::FurnitureList;
    static constexpr std::string_view Name = "FurnitureData";
    static constexpr auto Fields = std::tuple{
        field::Int32("<FurnitureID>k__BackingField", &FurnitureData::FurnitureID),
        // Every piece of a kind holds its catalogue entry's one name string.
        field::KindName("<Name>k__BackingField", &FurnitureData::Name, &FurnitureData::FurnitureID),
        field::Struct("<Location>k__BackingField", &FurnitureData::Location),
        field::Struct("<Orientation>k__BackingField", &FurnitureData::Orientation),
        field::Boolean("<WasMoving>k__BackingField", &FurnitureData::WasMoving),
        field::List("<SavedShelves>k__BackingField", &FurnitureData::SavedShelves),
    };
};

template <>
struct SaveRecord<BoxData> {
    static constexpr ClassId Id = ClassId::Box;
    static constexpr ClassId ListId = ClassId::BoxList;
    static constexpr std::string_view Name = "BoxData";
    static constexpr auto Fields = std::tuple{
        // Marshalled fresh from each scene object: never shared, even when equal.
        field::Text("<Name>k__BackingField", &BoxData::Name),
        field::Struct("<Location>k__BackingField", &BoxData::Location),
        field::Struct("<Orientation>k__BackingField", &BoxData::Orientation),
        field::Int32("<ProductID>k__BackingField", &BoxData::ProductID),
        field::Int32("<Quantity>k__BackingField", &BoxData::Quantity),
        field::Boolean("<IsOpen>k__BackingField", &BoxData::IsOpen),
    };
};

// Public fields, so no backing-field names.
template <>
struct SaveRecord<CustomPrice> {
    static constexpr ClassId Id = ClassId::Price;
    static constexpr ClassId ListId = ClassId::PriceList;
    static constexpr std::string_view Name = "CustomPrice";
    static constexpr auto Fields = std::tuple{
        field::Int32("ProductId", &CustomPrice::ProductId),
        field::Int64("PriceInCents", &CustomPrice::PriceInCents),
    };
};

template <>
struct SaveRecord<SummaryData> {
    static constexpr ClassId Id = ClassId::Summary;
    static constexpr std::string_view Name = "SummaryData";
    static constexpr auto Fields = std::tuple{
        field::Int32("<TotalCustomers>k__BackingField", &SummaryData::TotalCustomers),
        field::Money("<PreviousBalance>k__BackingField", &SummaryData::PreviousBalance),
        field::Money("<TotalRevenues>k__BackingField", &SummaryData::TotalRevenues),
        field::Money("<TotalSpending>k__BackingField", &SummaryData::TotalSpending),
    };
};

template <>
struct SaveRecord<MissionData> {
    static constexpr ClassId Id = ClassId::Mission;
    static constexpr std::string_view Name = "MissionData";
    static constexpr auto Fields = std::tuple{
        field::Int32("<MissionID>k__BackingField", &MissionData::MissionID),
        field::Int32("<Progress>k__BackingField", &MissionData::Progress),
        field::Boolean("<IsComplete>k__BackingField", &MissionData::IsComplete),
    };
};

template <>
struct SaveRecord<GameData> {
    static constexpr ClassId Id = ClassId::GameData;
    static constexpr std::string_view Name = "GameData";
    static constexpr auto Fields = std::tuple{
        // A string of its own, like box names.
        field::Text("<StoreName>k__BackingField", &GameData::StoreName),
        field::Money("<PlayerMoney>k__BackingField", &GameData::PlayerMoney),
        field::Money("<PlayerPaidMoney>k__BackingField", &GameData::PlayerPaidMoney),
        field::Int32("<CurrentLevel>k__BackingField", &GameData::CurrentLevel),
        field::Int32("<CurrentExperience>k__BackingField", &GameData::CurrentExperience),
        field::List("<SavedFurnitures>k__BackingField", &GameData::SavedFurnitures),
        field::List("<SavedBoxes>k__BackingField", &GameData::SavedBoxes),
        field::List("<CustomPrices>k__BackingField", &GameData::CustomPrices),
        field::Money("<PendingOrdersValue>k__BackingField", &GameData::PendingOrdersValue),
        field::Money("<UnpaidProductsValue>k__BackingField", &GameData::UnpaidProductsValue),
        field::Set("<LicensedProducts>k__BackingField", &GameData::LicensedProducts),
        field::Int32("<ExpansionLevel>k__BackingField", &GameData::ExpansionLevel),
        field::Int32("<TotalDays>k__BackingField", &GameData::TotalDays),
        field::Int32("<TotalMinutes>k__BackingField", &GameData::TotalMinutes),
        field::Record("<CurrentSummary>k__BackingField", &GameData::CurrentSummary),
        field::Record("<CurrentMission>k__BackingField", &GameData::CurrentMission),
    };
};

// Calls visit(field) for each of T's fields in file order.
template <class T, class Visit>
constexpr void ForEachField(Visit&& visit) {
    std::apply([&](const auto&... fields) { (visit(fields), ...); }, SaveRecord<T>::Fields);
}

// The record type a field refers to: the struct, the optional record or the list's element.
template <class F>
struct Referred;
template <class O, class S>
struct Referred<Field<Wire::Struct, O, S>> {
    using Type = S;
};
template <class O, class R>
struct Referred<Field<Wire::Record, O, std::optional<R>>> {
    using Type = R;
};
template <class O, class E>
struct Referred<Field<Wire::List, O, std::optional<engine::ManagedList<E>>>> {
    using Type = E;
};
template <class F>
using ReferredType = typename Referred<F>::Type;

} // namespace Veltrane::Marlowick::save_schema
