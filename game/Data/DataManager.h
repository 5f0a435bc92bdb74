// game/Data/DataManager.h
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/text/Decimal.h"
#include "game/Data/GameData.h"
#include "game/SceneSingleton.h"

namespace Veltrane::Marlowick {

class Furniture;
class License;
class Product;

// The store scene's owner of all game data: the catalogues, the running game and its
// save. Balances change only through the two setters, experience only through
// AddExperience. Everything is loaded inside Awake, so IsLoaded is true from the
// first frame on: a save that cannot be used is set aside for a new game. Only when the
// catalogues themselves fail does IsLoaded stay false, and then nothing is ever saved.
class DataManager final : public engine::Behaviour, public SceneSingleton<DataManager> {
public:
    const std::vector<Product*>& ProductDB() const { return productDB_; }
    const std::vector<Furniture*>& FurnitureDB() const { return furnitureDB_; }
    const std::vector<License*>& LicenseDB() const { return licenseDB_; }
    GameData& Data() { return data_; }
    const GameData& Data() const { return data_; }
    bool IsLoaded() const { return isLoaded_; }

    Product* GetProductById(std::int32_t id) const;
    Furniture* GetFurnitureById(std::int32_t id) const;

    void SaveGameData();

    // Money, prices and experience.
    const engine::Decimal& PlayerMoney() const { return data_.PlayerMoney; }
    void SetPlayerMoney(const engine::Decimal& value);
    const engine::Decimal& PlayerPaidMoney() const { return data_.PlayerPaidMoney; }
    void SetPlayerPaidMoney(const engine::Decimal& value);
    void AddCustomProductPrice(const CustomPrice& customPrice);
    engine::Decimal GetCustomProductPrice(const Product& product) const;
    void AddExperience(std::int32_t amount);
    std::int32_t CalculateExperienceForNextLevel() const;

    engine::Event<> OnSave;
    engine::Event<engine::Decimal> OnMoneyChanged;
    engine::Event<engine::Decimal> OnPaidMoneyChanged;
    engine::Event<std::int32_t> OnPriceChanged;
    engine::Event<float> OnExperienceGain;
    engine::Event<std::int32_t> OnLevelUp;

    static constexpr const char* SaveFileName = "GameData";

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void LoadDatabases();
    void LoadGameData();
    void StartNewGame();
    void RestoreGame(GameData loaded);
    static void FillAbsentCollections(GameData& data);
    void RestoreFurniture(std::vector<engine::Handle<engine::GameObject>>& made);
    void RestoreBoxes(std::vector<engine::Handle<engine::GameObject>>& made);
    void PayRefunds();
    void PollDebugButtons();
    void SetAsideSave(std::string_view problem, std::string_view reason);
    void ShowToastLater(std::string text);

    std::vector<Product*> productDB_;
    std::vector<Furniture*> furnitureDB_;
    std::vector<License*> licenseDB_;
    GameData data_;
    bool isLoaded_ = false;
};

} // namespace Veltrane::Marlowick
