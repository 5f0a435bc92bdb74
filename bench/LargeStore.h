// bench/LargeStore.h
#pragma once

#include <string>

#include "game/Data/GameData.h"

namespace marlowick_bench {

// A large store: 1,000 furniture pieces with 4 shelves each, 5,000 boxes, 300 custom prices and
// 500 licensed ids, all multiplied by scale.
inline Veltrane::Marlowick::GameData LargeStore(double scale = 1.0) {
    using namespace Veltrane::Marlowick;
    // The product is truncated: a scale of 0.25 turns 300 into 75, and 0.001 turns it into 0,
    // which leaves that list present but empty.
    const auto scaled = [scale](int count) { return static_cast<int>(count * scale); };
    GameData g;
    g.StoreName = "RAREDAZ AVAV";
    g.PlayerMoney = engine::Decimal::Parse("123456.78").value();
    g.CurrentLevel = 20;
    // Each list starts out absent and has to be created before Add is called through it.
    g.SavedFurnitures.emplace();
    for (int i = 0; i < scaled(1000); ++i) {
        FurnitureData f;
        f.FurnitureID = 1 + i % 12;
        f.Name = "Furniture " + std::to_string(f.FurnitureID);
        // Pieces stand in rows of 40: piece 85 is column 5 of row 2, at X 7.5 and Z 4.
        f.Location.X = float(i % 40) * 1.5f;
        f.Location.Z = float(i / 40) * 2.0f;
        f.Orientation.W = 1.0f;
        f.SavedShelves.emplace();
        for (int s = 0; s < 4; ++s) {
            ShelfData shelf;
            // Ids run on from piece to piece and wrap after 200: piece 49 ends with 200 and piece
            // 50 starts again at 1.
            shelf.ProductID = 1 + (i * 4 + s) % 200;
            shelf.Quantity = 1 + s * 3;
            f.SavedShelves->Add(shelf);
        }
        g.SavedFurnitures->Add(f);
    }
    g.SavedBoxes.emplace();
    for (int i = 0; i < scaled(5000); ++i) {
        BoxData b;
        b.Name = i % 2 ? "Box_Big" : "Box_Small";
        b.Location.X = float(i % 100) * 0.5f;
        b.Location.Y = float(i / 100) * 0.3f;
        b.Orientation.W = 1.0f;
        b.ProductID = 1 + i % 200;
        // Quantities cycle from 0 to 23, so every 24th box is empty.
        b.Quantity = i % 24;
        b.IsOpen = i % 3 == 0;
        g.SavedBoxes->Add(b);
    }
    g.CustomPrices.emplace();
    for (int i = 0; i < scaled(300); ++i) g.CustomPrices->Add({i + 1, 199 + i * 7});
    g.LicensedProducts.emplace();
    for (int i = 0; i < scaled(500); ++i) g.LicensedProducts->Add(i + 1);
    g.TotalDays = 120;
    g.TotalMinutes = 600;
    // The summary takes the player's money, so that must be set before this line.
    g.CurrentSummary = SummaryData(g.PlayerMoney);
    g.CurrentMission = MissionData(2);
    return g;
}

} // namespace marlowick_bench
