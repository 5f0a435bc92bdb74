// tests/support/BoxSave.h
// A saved game of the shipped store with boxes waiting at the delivery point, made with the
// game's own save code, so stocking can be tried before the computer delivers anything. The
// store scene is started headless once as a new game and saved (its furniture and stock as
// the game writes them); the boxes are then added to the file's SavedBoxes. A game or a test
// started on the same data folder loads them as it loads any saved game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveSystem.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "tests/support/StoreFixture.h"

namespace testsupport {

struct WaitingBox {
    std::int32_t productId = 0;
    std::int32_t quantity = -1; // -1: as full as a delivery brings it
    bool open = false;
};

// Boxes stand in rows of three beside the delivery point, far enough apart not to touch.
inline Veltrane::Marlowick::Location WaitingBoxPlace(const engine::Vector3& deliveryPoint,
                                                     std::size_t index) {
    const float x = 0.8f * float(index % 3);
    const float z = 0.7f * float(index / 3);
    return {deliveryPoint.x + x, deliveryPoint.y + 0.01f, deliveryPoint.z + z};
}

// Writes <dataDir>/GameData.dat and returns the saved game. Throws std::invalid_argument for a
// product that is not in the catalogue or has no box.
inline Veltrane::Marlowick::GameData WriteSaveWithBoxes(const std::filesystem::path& dataDir,
                                                        const std::vector<WaitingBox>& boxes) {
    using namespace Veltrane::Marlowick;
    std::vector<BoxData> records;
    {
        StoreFixture scene(dataDir);
        if (!scene.LoadStore()) throw std::runtime_error("the store scene does not load");
        scene.harness.Step(3);
        DataManager& data = DataManager::Instance();
        const engine::Vector3 delivery = StoreManager::Instance().DeliveryPoint()->position();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Product* product = data.GetProductById(boxes[i].productId);
            if (!product || !product->Box())
                throw std::invalid_argument(
                    fmt::format("product {} has no box to deliver", boxes[i].productId));
            BoxData record;
            record.Name = product->Box()->gameObject().GetName();
            record.Location = WaitingBoxPlace(delivery, i);
            record.Orientation = Orientation(engine::Quaternion::identity);
            record.ProductID = product->ProductID();
            record.Quantity = boxes[i].quantity < 0 ? product->GetBoxQuantity() : boxes[i].quantity;
            record.IsOpen = boxes[i].open;
            records.push_back(record);
        }
        data.SaveGameData();
    }
    const std::filesystem::path file = dataDir / "GameData.dat";
    std::optional<GameData> game = SaveSystem::LoadFile(file);
    if (!game) throw std::runtime_error("the store wrote no save");
    if (!game->SavedBoxes) game->SavedBoxes.emplace();
    for (const BoxData& record : records) game->SavedBoxes->Add(record);
    SaveSystem::SaveFile(*game, file);
    return std::move(*game);
}

} // namespace testsupport
