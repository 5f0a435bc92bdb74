#include "game/Data/GameData.h"

#include "engine/core/Random.h"
#include "game/GameConfig.h"

namespace Veltrane::Marlowick {

void GameData::Initialize() {
    const GameConfig* config = GameConfig::Instance();
    const GameConfig defaults;
    const GameConfig& c = config ? *config : defaults;
    StoreName = c.DefaultStoreName();
    PlayerMoney = engine::Decimal(c.StartingMoney());
    CurrentLevel = 1;
    SavedFurnitures.emplace();
    SavedBoxes.emplace();
    CustomPrices.emplace();
    LicensedProducts.emplace();
    TotalDays = 1;
    TotalMinutes = c.OpenTime().StartMinutes();
    CurrentSummary = SummaryData(PlayerMoney);
    CurrentMission = MissionData(1);
}

void GameData::assignNewMission() { CurrentMission = MissionData(engine::Random::Range(1, 4)); }

} // namespace Veltrane::Marlowick
