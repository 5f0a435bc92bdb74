// game/Data/GameData.h
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serial/ManagedHashSet.h"
#include "engine/serial/ManagedList.h"
#include "engine/text/Decimal.h"

namespace Veltrane::Marlowick {

class Box;
class Furniture;
class Shelf;

// Saved texts may be absent, which is not the same as empty.
using Text = std::optional<std::string>;

// A saved position, copied exactly.
struct Location {
    float X = 0, Y = 0, Z = 0;

    Location() = default;
    Location(float x, float y, float z) : X(x), Y(y), Z(z) {}
    explicit Location(const engine::Vector3& p) : X(p.x), Y(p.y), Z(p.z) {}
    engine::Vector3 ToVector3() const { return {X, Y, Z}; }
    bool operator==(const Location&) const = default;
};

// A saved rotation, copied exactly (not normalised).
struct Orientation {
    // The default is all zeros, which is not the identity rotation (that has W = 1).
    float X = 0, Y = 0, Z = 0, W = 0;

    Orientation() = default;
    Orientation(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
    explicit Orientation(const engine::Quaternion& q) : X(q.x), Y(q.y), Z(q.z), W(q.w) {}
    engine::Quaternion ToQuaternion() const { return {X, Y, Z, W}; }
    bool operator==(const Orientation&) const = default;
};

// The stock of one shelf. It holds no shelf number: its place in SavedShelves says which shelf it
// belongs to.
struct ShelfData {
    std::int32_t ProductID = 0;
    std::int32_t Quantity = 0;

    ShelfData() = default;
    explicit ShelfData(const Shelf& shelf);
    // Either zero is enough: product 7 with quantity 0 is empty, and so is product 0 with quantity
    // 5.
    bool IsEmpty() const { return ProductID == 0 || Quantity == 0; }
    bool operator==(const ShelfData&) const = default;
};

// One placed piece of furniture. Loading finds its template by FurnitureID; Name plays no part in
// that lookup.
struct FurnitureData {
    std::int32_t FurnitureID = 0;
    Text Name;
    ::Veltrane::Marlowick::Location Location;
    ::Veltrane::Marlowick::Orientation Orientation;
    // When true, loading ignores Location and Orientation and creates the piece below the floor
    // with no rotation.
    bool WasMoving = false;
    std::optional<engine::ManagedList<ShelfData>> SavedShelves; // shelving units only

    FurnitureData() = default;
    explicit FurnitureData(const Furniture& furniture);
};

// One box in the store. Name is the key that finds its template on loading, so a box whose name is
// absent or unknown is skipped.
struct BoxData {
    Text Name;
    ::Veltrane::Marlowick::Location Location;
    ::Veltrane::Marlowick::Orientation Orientation;
    std::int32_t ProductID = 0;
    std::int32_t Quantity = 0;
    bool IsOpen = false;

    BoxData() = default;
    explicit BoxData(const Box& box);
    bool IsEmpty() const { return ProductID == 0 || Quantity == 0; }
    bool operator==(const BoxData&) const = default;
};

// One day's figures; the two sums are booked by the cash setter.
struct SummaryData {
    std::int32_t TotalCustomers = 0;
    // The balance the day began with. Starting at 100, setting the money to 130 books 30 as
    // revenue and then to 90 books 40 as spending: 100 + 30 - 40 = 90.
    engine::Decimal PreviousBalance;
    engine::Decimal TotalRevenues;
    engine::Decimal TotalSpending;

    SummaryData() = default;
    explicit SummaryData(const engine::Decimal& currentBalance) : PreviousBalance(currentBalance) {}
};

struct MissionData {
    std::int32_t MissionID = 0;
    std::int32_t Progress = 0;
    bool IsComplete = false;

    MissionData() = default;
    explicit MissionData(std::int32_t missionId) : MissionID(missionId) {}
    bool operator==(const MissionData&) const = default;
};

// A player-set selling price.
struct CustomPrice {
    std::int32_t ProductId = 0;
    // Whole cents, so 250 means 2.50 and no rounding creeps in.
    std::int64_t PriceInCents = 0;
    bool operator==(const CustomPrice&) const = default;
};

// The whole saved game. A default-made GameData has every member at its type's default
// (absent lists, set and records); Initialize fills a new game.
struct GameData {
    Text StoreName;
    engine::Decimal PlayerMoney;
    engine::Decimal PlayerPaidMoney;
    // Initialize starts at 1, where the experience curve has exponent 0 and asks for the plain
    // base amount.
    std::int32_t CurrentLevel = 0;
    // Counts towards the next level only: each level-up subtracts what that level needed.
    std::int32_t CurrentExperience = 0;
    std::optional<engine::ManagedList<FurnitureData>> SavedFurnitures;
    std::optional<engine::ManagedList<BoxData>> SavedBoxes;
    std::optional<engine::ManagedList<CustomPrice>> CustomPrices;
    // Loading adds this and UnpaidProductsValue to PlayerMoney and then zeroes both, so neither is
    // paid twice.
    engine::Decimal PendingOrdersValue;
    engine::Decimal UnpaidProductsValue;
    std::optional<engine::ManagedHashSet> LicensedProducts;
    std::int32_t ExpansionLevel = 0;
    std::int32_t TotalDays = 0;
    // Refreshed from the running clock at each save; without a clock the earlier value stays.
    std::int32_t TotalMinutes = 0;
    std::optional<SummaryData> CurrentSummary;
    std::optional<MissionData> CurrentMission;

    void Initialize();
    void assignNewMission();
};

} // namespace Veltrane::Marlowick
