/*
 * Hands out the shared tuning asset and draws spawn waits from it. Instance loads on first use and
 * keeps a handle, so later calls skip the load while the asset lives. Initialize_Value changes the
 * bounds in memory, and GetRandomSpawnTime uses the new ones from its next call on.
 */
#include "game/GameConfig.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace Veltrane::Marlowick {

namespace {
// The one tuning asset; a handle, so an unloaded asset database reads as "not set".
engine::Handle<GameConfig> instance;
} // namespace

GameConfig& GameConfig::Instance() {
    // A failed load leaves the handle empty, so the next call tries again.
    if (!instance) instance = engine::Resources::Load<GameConfig>("GameConfig");
    if (instance) return *instance;
    engine::Debug::LogError("GameConfig not found in Resources!\n"
                            "Please create one using Tools > Marlowick > Game Config.");
    // Never destroyed: the stand-in may be asked for while the program ends.
    static GameConfig* const defaults = new GameConfig();
    return *defaults;
}

float GameConfig::GetRandomSpawnTime() const {
    return engine::Random::Range(minSpawnTime, maxSpawnTime);
}

void GameConfig::Initialize_Value(int minimum, int decrease) {
    // Set first, because the next line uses the new minimum as its floor. From the defaults 5 and
    // 15, a call with 8 and 10 gives 8 and max(5, 8) = 8; with 2 and 5 it gives 2 and 10, and
    // repeating that lowers the maximum to 5.
    minSpawnTime = float(minimum);
    maxSpawnTime = std::max(maxSpawnTime - float(decrease), minSpawnTime);
}

void GameConfig::Reflect(engine::FieldVisitor& v) {
    v("defaultStoreName", defaultStoreName);
    v("storeNameMaxCharacters", storeNameMaxCharacters);
    v("startingMoney", startingMoney);
    v("minSpawnTime", minSpawnTime);
    v("maxSpawnTime", maxSpawnTime);
    v("baseMaxCustomers", baseMaxCustomers);
    v("openTime", openTime);
    v("cashierCost", cashierCost);
    v("cashierLevel", cashierLevel);
    v("cleanerCost", cleanerCost);
    v("cleanerLevel", cleanerLevel);
    v("baseExperience", baseExperience);
    v("growthFactor", growthFactor);
    v("backgroundMusic", backgroundMusic);
    v("NightbackgroundMusic", NightbackgroundMusic);
    v("interactableLayer", interactableLayer);
    v("checkoutItemLayer", checkoutItemLayer);
    v("paymentLayer", paymentLayer);
    v("groundLayer", groundLayer);
    v("shelfLayer", shelfLayer);
    v("heldObjectLayer", heldObjectLayer);
    v("playerLayer", playerLayer);
    v("notFoundDialogue", notFoundDialogue);
    v("overpricedDialogue", overpricedDialogue);
}

} // namespace Veltrane::Marlowick
