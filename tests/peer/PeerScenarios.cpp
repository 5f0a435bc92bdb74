/*
 * Builds each saved game by name, either by driving a PeerStore through a fixed run of steps or by
 * filling GameData members directly. BuildScenario starts from a fresh store, picks one builder
 * and moves the finished data out. Builders that use the store call NewGame first and BeginSave
 * before the Save calls, because BeginSave clears the snapshot lists that those calls append to.
 * Order and repetition matter as well as final values: growth, clearing and reloading all leave
 * traces in capacities and change counters.
 */
#include "tests/peer/PeerScenarios.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "tests/peer/PeerStore.h"
#include "tests/peer/RandomStore.h"

namespace Veltrane::Marlowick::peer {

namespace {

// clang-format off
constexpr std::array<std::string_view, 12> kNames = {
    "new-game", "day-in-progress", "empty-and-null", "all-null", "numbers", "non-ascii",
    "big-store", "loaded-and-played", "random-1", "random-2", "random-3", "random-4",
};
// clang-format on

constexpr std::int32_t kDefaultLicensed[] = {101, 102, 103, 104, 105, 201, 202, 203};
constexpr std::string_view kBoxTemplates[] = {"Box_Small", "Box_Medium", "Box_Large"};

const Orientation kUpright = O(0, 0, 0, 1);

// Takes text because trailing zeros matter: "2000.000" and "2000" are equal in value but differ in
// scale, and the dump shows the scale. Throws on text that does not parse.
engine::Decimal Money(std::string_view text) {
    const auto value = engine::Decimal::Parse(text);
    if (!value) throw std::invalid_argument("bad decimal in a scenario");
    return *value;
}

// The runtime's float.NaN, sign bit and all.
float RuntimeNaN() {
    // Sign bit set, exponent all ones, top fraction bit set. It is built from bits because
    // quiet_NaN() usually has the sign clear, which would give other bytes in the file.
    return std::bit_cast<float>(0xFFC00000u);
}

// The code's tuning defaults: open at 00:00.
void NewGame(PeerStore& store) {
    store.NewGame("RAREDAZ AVAV", 2000, 0, kDefaultLicensed);
    store.BeginSave(0);
}

void DayInProgress(PeerStore& store) {
    store.NewGame("RAREDAZ AVAV", 2000, 0, kDefaultLicensed);
    GameData& d = store.data;
    // 2000 - 350.75 leaves 1649.25, and the difference is booked as spending in the current
    // summary.
    store.SetPlayerMoney(d.PlayerMoney - Money("350.75"));
    store.AddCustomProductPrice(101, 299);
    store.AddCustomProductPrice(102, 450);

    // Saved once on the first day...
    store.BeginSave(1020);
    // None of these entries survives the second BeginSave below; what they leave behind is the
    // growth of the two lists.
    store.SaveShelvingUnit(1, L(1.5f, 0, -2.25f), kUpright, false,
                           {S(101, 12), S(0, 0), S(102, 3), S(0, 0)});
    store.SaveDecoration(7, L(3, 0, 4), O(0, 0.70710677f, 0, 0.70710677f), false);
    store.SaveBox("Box_Small", L(0.5f, 1.25f, -1), kUpright, 101, 8, true);
    store.SaveBox("Box_Medium", L(0.5f, 1.75f, -1), kUpright, 0, 0, false);

    // ...and again two days later, mid-afternoon.
    store.StartDay(0);
    // Each StartDay adds a day and replaces the summary, so the first day's 350.75 of spending is
    // gone and only these 17 customers remain.
    store.StartDay(17);
    // 1649.25 + 37.50 + 4.99 - 120 gives 1571.74. The new summary books 42.49 as revenues and 120
    // as spending.
    store.SetPlayerMoney(d.PlayerMoney + Money("12.50") * 3);
    store.SetPlayerMoney(d.PlayerMoney + Money("4.99"));
    store.SetPlayerMoney(d.PlayerMoney - 120);
    d.PlayerPaidMoney = 25;
    // Product 101 was priced on the first day, so its entry changes in place from 299 to 349 and
    // the list does not grow for it.
    store.AddCustomProductPrice(101, 349);
    store.AddCustomProductPrice(205, 1299);
    store.AddCustomProductPrice(310, 99);
    store.AddCustomProductPrice(311, 100);
    for (std::int32_t id = 1000; id < 1200; ++id) d.LicensedProducts->Add(id);
    // Already licensed by kDefaultLicensed, so this adds a duplicate to the set, which keeps one
    // copy.
    d.LicensedProducts->Add(101);
    d.CurrentLevel = 4;
    d.CurrentExperience = 6;
    d.ExpansionLevel = 1;
    d.CurrentMission.reset();
    // Reload pays this and the unpaid products back: LoadedAndPlayed goes on with 1571.74 + 120 +
    // 30.5 = 1722.24.
    d.PendingOrdersValue = 120;
    d.UnpaidProductsValue = Money("30.5");

    store.BeginSave(754);
    store.SaveShelvingUnit(1, L(1.5f, 0, -2.25f), kUpright, false,
                           {S(101, 12), S(0, 0), S(102, 3), S(205, 0)});
    store.SaveShelvingUnit(1, L(4.5f, 0, -2.25f), kUpright, false,
                           {S(1000, 6), S(1001, 6), S(1002, 6), S(1003, 6)});
    store.SaveShelvingUnit(2, L(-3, 0, 0), O(0, 1, 0, 0), false, {S(310, 20), S(311, 1), S(0, 0)});
    store.SaveDecoration(7, L(2.75f, 1.2f, 0.4f), O(0.1f, 0.2f, 0.3f, 0.4f), true);
    // Kind 8 has the same name text as kind 7, so equal strings come from two kinds here, while
    // kind 1 above repeats its name within one kind.
    store.SaveDecoration(8, L(-1, 0, 6), kUpright, false);
    store.SaveBox("Box_Small", L(0.5f, 1.25f, -1), kUpright, 101, 8, true);
    store.SaveBox("Box_Small", L(0.5f, 1.75f, -1), O(0, 0.38268343f, 0, 0.9238795f), 102, 0, true);
    store.SaveBox("Box_Medium", L(7, 0.25f, 2), kUpright, 0, 0, false);
    store.SaveBox("Box_Large", L(7, 0.75f, 2), kUpright, 205, 24, false);
    store.SaveBox("Box_Large", L(7, 1.25f, 2), kUpright, 1000, 24, true);
    store.SaveBox("Box_Medium", L(6, 0.25f, 2.5f), kUpright, 311, 11, false);
}

// A loaded list or set goes on from the capacity and change counter it was read with.
void LoadedAndPlayed(PeerStore& store) {
    DayInProgress(store);
    store.Reload();
    GameData& d = store.data;
    // DayInProgress stopped at 1199, so all 250 ids are new and the loaded set has to grow.
    for (std::int32_t id = 1200; id < 1450; ++id) d.LicensedProducts->Add(id);
    store.AddCustomProductPrice(1200, 199);
    store.AddCustomProductPrice(205, 1199);
    d.CurrentMission = MissionData(2);
    store.BeginSave(800);
    store.SaveShelvingUnit(1, L(1.5f, 0, -2.25f), kUpright, false, {S(101, 11), S(1200, 4)});
    store.SaveDecoration(8, L(-1, 0, 6), kUpright, false);
    store.SaveBox("Box_Large", L(7, 0.75f, 2), kUpright, 205, 23, true);
}

void EmptyAndNull(PeerStore& store) {
    store.NewGame("", 500, 480, {});
    GameData& d = store.data;
    // Makes the price list absent, not empty. AddCustomProductPrice would create it again, so this
    // builder sets no price afterwards.
    d.CustomPrices.reset();
    // Writes through the mission without a test, so it relies on NewGame leaving one in place.
    d.CurrentMission->MissionID = 3;
    d.CurrentMission->Progress = 7;
    d.CurrentMission->IsComplete = true;

    store.BeginSave(500);
    store.SaveBox("Box_Small", L(1, 0, 1), kUpright, 101, 1, false);
    store.SaveBox("Box_Small", L(2, 0, 1), kUpright, 101, 2, false);
    // The boxes were sold: the next save finds none, the list keeps its capacity.
    store.BeginSave(600);
    // With no shelves passed, the piece still gets a shelf list, an empty one. The decoration
    // below never has its list created by the store, so both forms stand in one save.
    store.SaveShelvingUnit(3, L(0, 1, 0), kUpright, false);
    store.SaveShelvingUnit(3, L(0, 2, 0), kUpright, false);
    store.SaveDecoration(7, L(0, 0, 3), kUpright, false);
    store.SaveShelvingUnit(1, L(0, 0, 5), kUpright, false, {S(0, 0)});
}

// Sets members directly to edge values. It expects a default GameData, so each optional list, set,
// summary or mission is created here before it is used.
void Numbers(GameData& d) {
    using I32 = std::numeric_limits<std::int32_t>;
    using I64 = std::numeric_limits<std::int64_t>;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    d.StoreName = "Numbers";
    d.PlayerMoney = Money("12.50");
    d.PlayerPaidMoney = Money("2000.000");
    d.CurrentLevel = I32::max();
    d.CurrentExperience = I32::min();
    d.SavedFurnitures.emplace();
    FurnitureData edge;
    edge.FurnitureID = -1;
    edge.Name = "Edge";
    edge.Location = L(0.1f, -0.0f, 1e-7f);
    // Largest float, negative infinity, smallest subnormal, and 2^24 + 2. Seven digits of the last
    // give 1.677722E+07, which reads back as 16777220, so its text needs the nine-digit form.
    edge.Orientation = O(3.40282347E+38f, -kInfinity, 1.401298E-45f, 16777218.0f);
    edge.WasMoving = true;
    edge.SavedShelves.emplace();
    // The piece goes in first and its shelves are added through the list element, since edge must
    // not be relied on after the move.
    d.SavedFurnitures->Add(std::move(edge));
    (*d.SavedFurnitures)[0].SavedShelves->Add(S(I32::max(), I32::min()));
    (*d.SavedFurnitures)[0].SavedShelves->Add(S(-1, 0));
    d.SavedBoxes.emplace();
    BoxData small;
    small.Name = "Box_Small";
    small.Location = L(1.0f / 3.0f, 123456792.0f, 1.00000012f);
    small.Orientation = O(0.707106769f, 0, -0.707106769f, 2);
    small.ProductID = -7;
    small.Quantity = I32::max();
    small.IsOpen = true;
    d.SavedBoxes->Add(std::move(small));
    BoxData large;
    large.Name = "Box_Large";
    large.Location = L(RuntimeNaN(), kInfinity, 1e-5f);
    // Values around the switch to exponent form: 0.0001 is still plain and 2.5e-6 is not; 1e7
    // reaches the seven-digit limit and 9999999 stays just below it.
    large.Orientation = O(0.0001f, 2.5e-6f, 1e7f, 9999999.0f);
    d.SavedBoxes->Add(std::move(large));
    d.CustomPrices.emplace();
    d.CustomPrices->Add({I32::min(), I64::max()});
    d.CustomPrices->Add({0, I64::min()});
    d.CustomPrices->Add({7, 0});
    d.CustomPrices->Add({8, -1});
    d.CustomPrices->Add({9, 1250});
    d.PendingOrdersValue = Money("0.00");
    // 2^96 - 1, the largest decimal: all 96 bits of the coefficient are set, at scale 0.
    d.UnpaidProductsValue = Money("79228162514264337593543950335");
    d.LicensedProducts.emplace();
    d.LicensedProducts->Add(I32::min());
    d.LicensedProducts->Add(-1);
    d.LicensedProducts->Add(0);
    d.LicensedProducts->Add(I32::max());
    d.ExpansionLevel = -1;
    d.TotalDays = 0;
    d.TotalMinutes = 1439;
    d.CurrentSummary = SummaryData(Money("-3.10"));
    d.CurrentSummary->TotalCustomers = -2;
    d.CurrentSummary->TotalRevenues = Money("0.0000000000000000000000000010");
    // The digits of the largest decimal again, now negative and with 16 decimal places, so
    // coefficient, scale and sign are all in use.
    d.CurrentSummary->TotalSpending = Money("-7922816251426.4337593543950335");
    d.CurrentMission = MissionData(2);
    d.CurrentMission->Progress = -5;
}

void NonAscii(PeerStore& store) {
    store.NewGame("Épicerie Ñandú 商店 🛒 \"Chez Zoë\" \\ 5€", 2000, 0, kDefaultLicensed);
    store.BeginSave(61);
    store.SaveShelvingUnit(9, L(1, 0, 1), kUpright, false, {S(101, 2)});
    store.SaveShelvingUnit(9, L(2, 0, 1), kUpright, false, {S(102, 3)});
    store.SaveBox("Boîte_Ω", L(3, 0, 1), kUpright, 103, 4, true);
    store.SaveBox("Boîte_Ω", L(4, 0, 1), kUpright, 103, 5, false);
    // Length prefixes of one, two and three bytes; the count is of UTF-8 bytes.
    store.SaveBox(std::string(127, 'x'), L(5, 0, 1), kUpright, 0, 0, false);
    // A length prefix holds seven bits per byte, so 127 is the last length that fits in one byte
    // and 128 the first that needs two.
    store.SaveBox(std::string(128, 'x'), L(6, 0, 1), kUpright, 0, 0, false);
    std::string euros = "Boîte_";
    for (int i = 0; i < 6000; ++i) euros += "€";
    // "Boîte_" is 7 bytes and each euro sign 3, so the name has 18007 bytes, past the 16383 that
    // two prefix bytes can hold.
    store.SaveBox(euros, L(7, 0, 1), kUpright, 0, 0, false);
}

void BigStore(PeerStore& store) {
    store.NewGame("Big Store", 2000, 0, kDefaultLicensed);
    GameData& d = store.data;
    for (std::int32_t i = 0; i < 1000; ++i) d.LicensedProducts->Add(2000 + i * 7);
    // Prices the first 300 of the ids licensed above, 2000 to 4093 in steps of 7, at 100 to 399
    // cents.
    for (std::int32_t i = 0; i < 300; ++i) store.AddCustomProductPrice(2000 + i * 7, 100 + i);

    store.BeginSave(900);
    for (std::int32_t i = 0; i < 120; ++i) {
        // The minus applies to the float, so every eleventh z is -0.0f, not 0. Negating the
        // integer first would lose that sign and change the saved bytes.
        const Location at = L(float(i) * 0.25f, 0, -float(i % 11));
        const std::int32_t product = 2000 + 7 * (i % 300);
        switch (i % 3) {
        case 0:
            store.SaveShelvingUnit(1, at, kUpright, false,
                                   {S(product, i % 13), S(0, 0), S(product, 1), S(product, 2)});
            break;
        case 1:
            store.SaveShelvingUnit(2, at, kUpright, false, {S(product, 5), S(product, 6), S(0, 0)});
            break;
        default:
            store.SaveDecoration(7, at, kUpright, i % 9 == 0);
            break;
        }
    }
    for (std::int32_t i = 0; i < 600; ++i) {
        const bool empty = i % 4 == 0;
        // Box 301 is a closed Box_Medium with 13 of product 2007. A quantity of i % 24 is zero
        // only when i is a multiple of 4 too, so a box with a product holds 1 to 23.
        store.SaveBox(kBoxTemplates[i % 3],
                      L(float(i) * 0.25f, float(i % 5) * 0.5f, -float(i % 11)), kUpright,
                      empty ? 0 : 2000 + 7 * (i % 300), empty ? 0 : i % 24, i % 2 == 0);
    }
}

// "random-<seed>" for any seed, so a failing seed can be looked at alone.
std::optional<std::uint64_t> RandomSeed(std::string_view name) {
    constexpr std::string_view prefix = "random-";
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    name.remove_prefix(prefix.size());
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), seed);
    // The whole rest must be one number that fits 64 bits: "random-1x" stops at the x and
    // "random--1" has no digits to read, so both are refused.
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return seed;
}

} // namespace

std::span<const std::string_view> ScenarioNames() {
    return kNames;
}

// Fixed names are tried first and the random form last, so seeds beyond the listed ones also work.
std::optional<GameData> BuildScenario(std::string_view name) {
    PeerStore store;
    if (name == "new-game")
        NewGame(store);
    else if (name == "day-in-progress")
        DayInProgress(store);
    else if (name == "empty-and-null")
        EmptyAndNull(store);
    else if (name == "all-null") {
        // GameData() and nothing else: every member at its type's default.
    } else if (name == "numbers")
        Numbers(store.data);
    else if (name == "non-ascii")
        NonAscii(store);
    else if (name == "big-store")
        BigStore(store);
    else if (name == "loaded-and-played")
        LoadedAndPlayed(store);
    else if (const std::optional<std::uint64_t> seed = RandomSeed(name))
        RandomStore::Play(store, *seed);
    else
        return std::nullopt;
    // A member of a local is not moved implicitly on return; without std::move the whole game
    // would be copied.
    return std::move(store.data);
}

} // namespace Veltrane::Marlowick::peer
