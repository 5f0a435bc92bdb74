/*
 * Turns live shelves, furniture and boxes into plain save records, and fills GameData for a new
 * game. Each record constructor copies the object's state at that moment, so later changes need a
 * new record. FurnitureData makes its own ShelfData entries when the piece is a ShelvingUnit.
 */
#include "game/Data/GameData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"

namespace Veltrane::Marlowick {

// A shelf with no product gets id 0, which IsEmpty takes as empty whatever the quantity.
ShelfData::ShelfData(const Shelf& shelf)
    : ProductID(shelf.Product() ? shelf.Product()->ProductID() : 0), Quantity(shelf.Quantity()) {}

FurnitureData::FurnitureData(const Furniture& furniture)
    : FurnitureID(furniture.FurnitureID()), Name(furniture.Name()),
      Location(furniture.transform().position()), Orientation(furniture.transform().rotation()),
      WasMoving(furniture.IsMoving()) {
    if (const auto* unit = dynamic_cast<const ShelvingUnit*>(&furniture)) {
        SavedShelves.emplace();
        // One entry per shelf, a missing one recorded empty: loading puts stock back by index.
        for (const auto& shelf : unit->Shelves())
            SavedShelves->Add(shelf ? ShelfData(*shelf) : ShelfData());
    }
}

BoxData::BoxData(const Box& box)
    : Name(box.gameObject().GetName()), Location(box.transform().position()),
      Orientation(box.transform().rotation()),
      ProductID(box.Product() ? box.Product()->ProductID() : 0), Quantity(box.Quantity()),
      IsOpen(box.IsOpen()) {}

// Experience, paid money and the refund sums are not reset here, so call it on a default-made
// GameData.
void GameData::Initialize() {
    const GameConfig& c = GameConfig::Instance();
    StoreName = c.DefaultStoreName();
    PlayerMoney = engine::Decimal(c.StartingMoney());
    CurrentLevel = 1;
    SavedFurnitures.emplace();
    SavedBoxes.emplace();
    CustomPrices.emplace();
    LicensedProducts.emplace();
    TotalDays = 1;
    TotalMinutes = c.OpenTime().StartMinutes();
    // Must follow the PlayerMoney assignment, which supplies the day's opening balance.
    CurrentSummary = SummaryData(PlayerMoney);
    CurrentMission = MissionData(1);
}

void GameData::assignNewMission() {
    // Replaces the whole record, so progress and completion start over.
    CurrentMission = MissionData(engine::Random::Range(1, 4));
}

} // namespace Veltrane::Marlowick
