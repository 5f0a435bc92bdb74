#include "game/Data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/AudioManager.h"
#include "game/Data/SaveSystem.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

template <class T, class Key>
void StableSortBy(std::vector<T*>& list, Key key) {
    std::stable_sort(list.begin(), list.end(),
                     [&](const T* a, const T* b) { return key(a) < key(b); });
}

void ShowToast(const std::string& text, std::optional<engine::Color> color) {
    if (UIManager* ui = UIManager::Instance(); ui && ui->Message())
        ui->Message()->Log(text, color, 2.0f);
}

} // namespace

// ---- creation and loading ------------------------------------------------------------------

void DataManager::Awake() {
    instance_ = this;
    LoadDatabases();
    LoadGameData();
    isLoaded_ = true;
}

void DataManager::LoadDatabases() {
    productDB_ = engine::Resources::LoadAll<Product>("Products");
    StableSortBy(productDB_, [](const Product* p) { return p->ProductID(); });
    furnitureDB_ = engine::Resources::LoadAll<Furniture>("Furnitures");
    StableSortBy(furnitureDB_, [](const Furniture* f) { return f->FurnitureID(); });
    licenseDB_ = engine::Resources::LoadAll<License>("Licenses");
}

void DataManager::LoadGameData() {
    std::optional<GameData> loaded;
    try {
        loaded = SaveSystem::LoadData(SaveFileName);
    } catch (const std::exception& e) {
        // The store must start whatever the file holds: keep the damaged file for the
        // player and begin a new game rather than overwrite it at the next save.
        const auto path = SaveSystem::PathFor(SaveFileName);
        engine::Debug::LogErrorFormat("the saved game {} cannot be read: {}", path.string(),
                                      e.what());
        try {
            const auto aside = SaveSystem::MoveAside(path);
            engine::Debug::LogWarningFormat("the unreadable save was kept as {}", aside.string());
        } catch (const std::exception& moveError) {
            engine::Debug::LogErrorFormat("the unreadable save could not be moved aside: {}",
                                          moveError.what());
        }
        StartNewGame();
        gameObject().world().dispatcher().Enqueue([] {
            ShowToast("Your saved game could not be read. A new game was started.", Message::Red);
        });
        return;
    }
    if (!loaded) {
        StartNewGame();
        return;
    }
    data_ = std::move(*loaded);
    RestoreFurniture();
    RestoreBoxes();
    PayRefunds();
}

void DataManager::StartNewGame() {
    data_ = GameData();
    data_.Initialize();
    for (const License* license : licenseDB_) {
        if (!license->IsOwnedByDefault()) continue;
        for (const auto& product : license->Products())
            if (product) data_.LicensedProducts->Add(product->ProductID());
    }
}

void DataManager::RestoreFurniture() {
    // The saved pieces replace the furniture laid out in the scene.
    for (Furniture* piece : engine::FindObjectsOfType<Furniture>())
        engine::Destroy(&piece->gameObject());
    if (!data_.SavedFurnitures) return;
    for (const FurnitureData& saved : *data_.SavedFurnitures) {
        const Furniture* templ = GetFurnitureById(saved.FurnitureID);
        if (!templ) {
            engine::Debug::LogWarningFormat(
                "saved furniture {} is no longer in the catalogue; skipped", saved.FurnitureID);
            continue;
        }
        // A piece that was being carried comes back below the floor; its own start-up
        // moves it to the delivery point.
        const engine::Vector3 position =
            saved.WasMoving ? engine::Vector3(0, -1, 0) : saved.Location.ToVector3();
        const engine::Quaternion rotation =
            saved.WasMoving ? engine::Quaternion::identity : saved.Orientation.ToQuaternion();
        engine::GameObject* piece = engine::Instantiate(templ->gameObject(), position, rotation);
        auto* unit = piece->GetComponent<ShelvingUnit>();
        if (unit && saved.SavedShelves) unit->RestoreProductsOnShelves(*saved.SavedShelves);
    }
}

void DataManager::RestoreBoxes() {
    if (!data_.SavedBoxes) return;
    std::unordered_map<std::string, const Box*> templates;
    for (const Box* box : engine::Resources::LoadAll<Box>("Boxes"))
        templates.emplace(box->gameObject().GetName(), box);
    for (const BoxData& saved : *data_.SavedBoxes) {
        const auto found = saved.Name ? templates.find(*saved.Name) : templates.end();
        if (found == templates.end()) {
            engine::Debug::LogWarningFormat("saved box \"{}\" has no template in Boxes; skipped",
                                            saved.Name.value_or(""));
            continue;
        }
        engine::GameObject* object =
            engine::Instantiate(found->second->gameObject(), saved.Location.ToVector3(),
                                saved.Orientation.ToQuaternion());
        object->SetName(found->first);
        Box* box = object->GetComponent<Box>();
        if (saved.ProductID != 0 && saved.Quantity != 0) {
            if (Product* product = GetProductById(saved.ProductID))
                box->RestoreProducts(product, saved.Quantity);
            else
                engine::Debug::LogWarningFormat(
                    "saved box holds unknown product {}; it comes back empty", saved.ProductID);
        }
        if (saved.IsOpen) box->SetLidsOpen();
    }
}

void DataManager::PayRefunds() {
    // Each refund goes through the setter, so it counts as revenue of the saved day.
    SetPlayerMoney(data_.PlayerMoney + data_.PendingOrdersValue);
    data_.PendingOrdersValue = engine::Decimal();
    SetPlayerMoney(data_.PlayerMoney + data_.UnpaidProductsValue);
    data_.UnpaidProductsValue = engine::Decimal();
}

// ---- lookups and saving --------------------------------------------------------------------

Product* DataManager::GetProductById(std::int32_t id) const {
    for (Product* p : productDB_)
        if (p->ProductID() == id) return p;
    return nullptr;
}

Furniture* DataManager::GetFurnitureById(std::int32_t id) const {
    for (Furniture* f : furnitureDB_)
        if (f->FurnitureID() == id) return f;
    return nullptr;
}

void DataManager::SaveGameData() {
    if (data_.SavedFurnitures) data_.SavedFurnitures->Clear();
    if (data_.SavedBoxes) data_.SavedBoxes->Clear();
    if (const TimeManager* clock = TimeManager::Instance())
        data_.TotalMinutes = clock->TotalMinutes();
    OnSave.Invoke();
    try {
        SaveSystem::SaveData(data_, SaveFileName);
    } catch (const std::exception& e) {
        // The previous save is still whole (the file is replaced only after a full write).
        engine::Debug::LogErrorFormat("the game could not be saved: {}", e.what());
    }
}

void DataManager::OnApplicationPause(bool paused) {
    if (paused) SaveGameData();
}

void DataManager::OnApplicationQuit() {
    SaveGameData();
}

// ---- money, prices, experience -------------------------------------------------------------

void DataManager::SetPlayerMoney(const engine::Decimal& value) {
    const engine::Decimal old = data_.PlayerMoney;
    data_.PlayerMoney = value;
    OnMoneyChanged.Invoke(value);
    if (!data_.CurrentSummary) return;
    if (value > old)
        data_.CurrentSummary->TotalRevenues += value - old;
    else if (value < old)
        data_.CurrentSummary->TotalSpending += old - value;
}

void DataManager::SetPlayerPaidMoney(const engine::Decimal& value) {
    data_.PlayerPaidMoney = value;
    OnPaidMoneyChanged.Invoke(value);
}

void DataManager::AddCustomProductPrice(const CustomPrice& customPrice) {
    if (!data_.CustomPrices) data_.CustomPrices.emplace();
    bool found = false;
    for (CustomPrice& entry : *data_.CustomPrices) {
        if (entry.ProductId == customPrice.ProductId) {
            entry.PriceInCents = customPrice.PriceInCents;
            found = true;
            break;
        }
    }
    if (!found) data_.CustomPrices->Add(customPrice);
    OnPriceChanged.Invoke(customPrice.ProductId);
}

engine::Decimal DataManager::GetCustomProductPrice(const Product& product) const {
    if (data_.CustomPrices)
        for (const CustomPrice& entry : *data_.CustomPrices)
            if (entry.ProductId == product.ProductID())
                return engine::Decimal::FromCents(entry.PriceInCents);
    return product.Price();
}

std::int32_t DataManager::CalculateExperienceForNextLevel() const {
    const GameConfig* config = GameConfig::Instance();
    const float growth = config ? config->GrowthFactor() : 1.1f;
    const std::int32_t base = config ? config->BaseExperience() : 5;
    // Single precision, as the curve was tuned: a float power times the base.
    const float power = float(std::pow(double(growth), double(data_.CurrentLevel - 1)));
    const float need = std::ceil(power * float(base));
    // Far levels overflow an int: they then need the most an int holds, never nothing.
    if (!(need < 2147483520.0f)) return INT32_MAX;
    return std::max<std::int32_t>(1, std::int32_t(need));
}

void DataManager::AddExperience(std::int32_t amount) {
    data_.CurrentExperience += amount;
    std::int32_t need = CalculateExperienceForNextLevel();
    while (data_.CurrentExperience >= need) {
        data_.CurrentLevel += 1;
        data_.CurrentExperience -= need;
        OnLevelUp.Invoke(data_.CurrentLevel);
        ShowToast("Level Up!", Message::Yellow);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioID::LevelUp);
        need = CalculateExperienceForNextLevel();
    }
    OnExperienceGain.Invoke(float(data_.CurrentExperience) / float(need));
}

// ---- debug buttons -------------------------------------------------------------------------

void DataManager::Update() {
    PollDebugButtons();
}

void DataManager::PollDebugButtons() {
    if (engine::Input::GetButtonDown("Debug Money")) {
        SetPlayerMoney(PlayerMoney() + engine::Decimal(1000));
        engine::Debug::Log("Added $1,000 to Player's money. REMOVE ON BUILD!");
    }
    if (engine::Input::GetButtonDown("Debug Experience")) {
        AddExperience(100);
        engine::Debug::Log("Added 100 experience points. REMOVE ON BUILD!");
    }
}

} // namespace Veltrane::Marlowick
