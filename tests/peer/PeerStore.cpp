/*
 * Carries out the game's steps on one public GameData, which all methods share. NewGame has to
 * come first on a default store, since it creates the lists and set that later calls use without a
 * test. A save is BeginSave followed by one Save call per piece or box, each appending a snapshot.
 * Money changes that should show in the day's summary go through SetPlayerMoney; direct writes to
 * the member book nothing.
 */
#include "tests/peer/PeerStore.h"

#include <stdexcept>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "game/Data/SaveSystem.h"
#include "game/GameTypes.h"

namespace Veltrane::Marlowick::peer {

void PeerStore::NewGame(std::string_view storeName, std::int32_t startingMoney,
                        std::int32_t openMinutes, std::span<const std::int32_t> licensed) {
    {
        // The shipped tuning asset, so Initialize runs as in the game; the values that reach
        // the file are then set from the arguments, as the C# side passes them.
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::TestHarness harness;
        engine::AssetDatabase assets(harness.world, MARLOWICK_PEER_ASSETS);
        // The asset database is current only inside this block, so Initialize has to run here; the
        // values set below need no assets.
        engine::ScopedAssetDatabase scope(assets);
        data = GameData();
        data.Initialize();
    }
    data.StoreName = std::string(storeName);
    data.PlayerMoney = engine::Decimal(startingMoney);
    // Made after the money is set, because the summary opens with it. The starting sum is assigned
    // directly, so it does not count as revenue.
    data.CurrentSummary = SummaryData(data.PlayerMoney);
    data.TotalMinutes = openMinutes;
    for (const std::int32_t id : licensed) data.LicensedProducts->Add(id);
}

void PeerStore::Reload() {
    data = SaveSystem::Deserialize(SaveSystem::Serialize(data));
    // Refunds go through the setter and so count as revenues of the loaded day. Each amount is
    // zeroed once paid, or the next Reload would pay it again.
    SetPlayerMoney(data.PlayerMoney + data.PendingOrdersValue);
    data.PendingOrdersValue = engine::Decimal();
    SetPlayerMoney(data.PlayerMoney + data.UnpaidProductsValue);
    data.UnpaidProductsValue = engine::Decimal();
}

void PeerStore::SetPlayerMoney(const engine::Decimal& value) {
    // Kept before the assignment, since the booking below needs the difference.
    const engine::Decimal old = data.PlayerMoney;
    data.PlayerMoney = value;
    if (!data.CurrentSummary) return;
    // Both totals grow by positive amounts: going from 2000 to 1649.25 adds 350.75 to
    // TotalSpending. An unchanged sum books nothing.
    if (value > old)
        data.CurrentSummary->TotalRevenues += value - old;
    else if (value < old)
        data.CurrentSummary->TotalSpending += old - value;
}

void PeerStore::AddCustomProductPrice(std::int32_t productId, std::int64_t priceInCents) {
    if (!data.CustomPrices) data.CustomPrices.emplace();
    for (CustomPrice& entry : *data.CustomPrices)
        if (entry.ProductId == productId) {
            entry.PriceInCents = priceInCents;
            return;
        }
    // Reached only for a product without an entry, so each id added here appears once and the list
    // stays in order of first pricing.
    data.CustomPrices->Add(CustomPrice{productId, priceInCents});
}

void PeerStore::StartDay(std::int32_t totalCustomers) {
    data.TotalDays += 1;
    data.CurrentSummary = SummaryData(data.PlayerMoney);
    data.CurrentSummary->TotalCustomers = totalCustomers;
}

void PeerStore::BeginSave(std::int32_t totalMinutes) {
    // Cleared, not replaced, so capacity and change counter carry over from earlier saves. An
    // absent list stays absent, and the Save calls would then have nothing to append to.
    if (data.SavedFurnitures) data.SavedFurnitures->Clear();
    if (data.SavedBoxes) data.SavedBoxes->Clear();
    data.TotalMinutes = totalMinutes;
}

void PeerStore::SaveShelvingUnit(std::int32_t kind, const Location& at, const Orientation& turn,
                                 bool moving, const std::vector<ShelfData>& shelves) {
    FurnitureData f = Snapshot(kind, at, turn, moving);
    // Created even when there are no shelves, which keeps an empty shelf list distinct from the
    // untouched one of a decoration. Shelves are then added one at a time, so the capacity grows
    // step by step.
    f.SavedShelves.emplace();
    for (const ShelfData& s : shelves) f.SavedShelves->Add(s);
    data.SavedFurnitures->Add(std::move(f));
}

void PeerStore::SaveDecoration(std::int32_t kind, const Location& at, const Orientation& turn,
                               bool moving) {
    data.SavedFurnitures->Add(Snapshot(kind, at, turn, moving));
}

void PeerStore::SaveBox(std::string_view name, const Location& at, const Orientation& turn,
                        std::int32_t productId, std::int32_t quantity, bool open) {
    BoxData b;
    b.Name = std::string(name);
    b.Location = at;
    b.Orientation = turn;
    b.ProductID = productId;
    b.Quantity = quantity;
    b.IsOpen = open;
    data.SavedBoxes->Add(std::move(b));
}

std::string PeerStore::KindName(std::int32_t kind) {
    switch (kind) {
    case 1:
        return "Shelving Unit";
    case 2:
        return "Fridge";
    case 3:
        return "Wall Shelf";
    case 7:
    case 8:
        return "Potted Plant";
    case 9:
        return "Étagère à épices";
    }
    // Thrown while the snapshot is being made, before anything is appended to the list.
    throw std::invalid_argument("no furniture kind " + std::to_string(kind));
}

FurnitureData PeerStore::Snapshot(std::int32_t kind, const Location& at, const Orientation& turn,
                                  bool moving) const {
    FurnitureData f;
    f.FurnitureID = kind;
    f.Name = KindName(kind);
    f.Location = at;
    f.Orientation = turn;
    f.WasMoving = moving;
    return f;
}

Location L(float x, float y, float z) {
    return {x, y, z};
}
Orientation O(float x, float y, float z, float w) {
    return {x, y, z, w};
}

ShelfData S(std::int32_t productId, std::int32_t quantity) {
    ShelfData s;
    s.ProductID = productId;
    s.Quantity = quantity;
    return s;
}

} // namespace Veltrane::Marlowick::peer
