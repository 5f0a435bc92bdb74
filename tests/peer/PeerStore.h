// tests/peer/PeerStore.h
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/Data/GameData.h"

namespace Veltrane::Marlowick::peer {

// The game's steps that shape the saved graph, taken on our GameData: the same steps as
// tests/peer/csharp/PeerStore.cs takes on the runtime's, so capacities, change counters and set
// buckets grow alike on both sides. Where the game shares a string object (one furniture kind's
// name in all its snapshots) the C# side shares it too; our writer's own rule does it here.
class PeerStore {
public:
    GameData data;

    // GameData::Initialize, then the given tuning values and the products of the licences owned
    // by default, as the data manager does for a new game.
    void NewGame(std::string_view storeName, std::int32_t startingMoney, std::int32_t openMinutes,
                 std::span<const std::int32_t> licensed);

    // Quitting and starting again: the game as our reader reads it back from our file, then the
    // data manager's refunds of what was ordered or in baskets at the save.
    void Reload();

    void SetPlayerMoney(const engine::Decimal& value); // books the change like the cash setter
    void AddCustomProductPrice(std::int32_t productId, std::int64_t priceInCents);
    void StartDay(std::int32_t totalCustomers);

    // A save empties both snapshot lists; pieces and boxes then append themselves.
    void BeginSave(std::int32_t totalMinutes);
    void SaveShelvingUnit(std::int32_t kind, const Location& at, const Orientation& turn,
                          bool moving, const std::vector<ShelfData>& shelves = {});
    void SaveDecoration(std::int32_t kind, const Location& at, const Orientation& turn,
                        bool moving);
    void SaveBox(std::string_view name, const Location& at, const Orientation& turn,
                 std::int32_t productId, std::int32_t quantity, bool open);

    // The catalogue's display name of a furniture kind.
    static std::string KindName(std::int32_t kind);

private:
    FurnitureData Snapshot(std::int32_t kind, const Location& at, const Orientation& turn,
                           bool moving) const;
};

Location L(float x, float y, float z);
Orientation O(float x, float y, float z, float w);
ShelfData S(std::int32_t productId, std::int32_t quantity);

} // namespace Veltrane::Marlowick::peer
