// game/GameConfig.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/physics/LayerMask.h"
#include "game/Customer/Dialogue.h"
#include "game/TimeRange.h"

namespace Veltrane::Marlowick {

// The store's one tuning asset, loaded from Resources/GameConfig on first use. The
// values here are the defaults of a new asset; the shipped asset's values win.
class GameConfig final : public engine::DataAsset {
public:
    // The loaded asset. A missing asset is a start-up error: each call logs it and answers
    // with the defaults below, so callers never check.
    static GameConfig& Instance();

    const std::string& DefaultStoreName() const { return defaultStoreName; }
    std::int32_t StoreNameMaxCharacters() const { return storeNameMaxCharacters; }
    std::int32_t StartingMoney() const { return startingMoney; }
    float CustomerMinimum_Value() const { return minSpawnTime; }
    float CustomerMaximum_Value() const { return maxSpawnTime; }
    std::int32_t BaseMaxCustomers() const { return baseMaxCustomers; }
    const TimeRange& OpenTime() const { return openTime; }
    std::int32_t CashierCost() const { return cashierCost; }
    std::int32_t CashierLVL() const { return cashierLevel; }
    std::int32_t CleanerCost() const { return cleanerCost; }
    std::int32_t CleanerLVL() const { return cleanerLevel; }
    std::int32_t BaseExperience() const { return baseExperience; }
    float GrowthFactor() const { return growthFactor; }
    engine::AudioClip* BackgroundMusic() const { return backgroundMusic.Get(); }
    engine::AudioClip* NightBackgroundMusic() const { return NightbackgroundMusic.Get(); }
    engine::LayerMask InteractableLayer() const { return interactableLayer; }
    engine::LayerMask CheckoutItemLayer() const { return checkoutItemLayer; }
    engine::LayerMask PaymentLayer() const { return paymentLayer; }
    engine::LayerMask GroundLayer() const { return groundLayer; }
    engine::LayerMask ShelfLayer() const { return shelfLayer; }
    engine::LayerMask HeldObjectLayer() const { return heldObjectLayer; }
    engine::LayerMask PlayerLayer() const { return playerLayer; }
    Dialogue* NotFoundDialogue() const { return notFoundDialogue.Get(); }
    Dialogue* OverpricedDialogue() const { return overpricedDialogue.Get(); }

    // A spawn wait drawn uniformly between the two bounds, both included.
    float GetRandomSpawnTime() const;

    // The customer-rate boost: the minimum wait becomes `minimum`, the maximum drops by
    // `decrease` but never below the minimum (a wait below it would mean nothing).
    void Initialize_Value(int minimum, int decrease);

    void Reflect(engine::FieldVisitor& v) override;

private:
    std::string defaultStoreName = "RAREDAZ AVAV";
    std::int32_t storeNameMaxCharacters = 15;
    std::int32_t startingMoney = 2000;
    float minSpawnTime = 5;
    float maxSpawnTime = 15;
    std::int32_t baseMaxCustomers = 5;
    TimeRange openTime;
    std::int32_t cashierCost = 500;
    std::int32_t cashierLevel = 20;
    std::int32_t cleanerCost = 200;
    std::int32_t cleanerLevel = 15;
    std::int32_t baseExperience = 5;
    float growthFactor = 1.1f;
    engine::Handle<engine::AudioClip> backgroundMusic;
    engine::Handle<engine::AudioClip> NightbackgroundMusic;
    engine::LayerMask interactableLayer;
    engine::LayerMask checkoutItemLayer;
    engine::LayerMask paymentLayer;
    engine::LayerMask groundLayer;
    engine::LayerMask shelfLayer;
    engine::LayerMask heldObjectLayer;
    engine::LayerMask playerLayer;
    engine::Handle<Dialogue> notFoundDialogue;
    engine::Handle<Dialogue> overpricedDialogue;
};

} // namespace Veltrane::Marlowick
