#include "game/Data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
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
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
        ui->Message()->Log(text, color, 2.0f);
}

// True when the object and all its parents are set active. While the scene is being
// created its objects are not awake yet, so none of them is active in the hierarchy.
bool IsSetActive(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// The furniture laid out in the scene, awake or about to be.
std::vector<engine::Handle<engine::GameObject>> SceneFurniture() {
    std::vector<engine::Handle<engine::GameObject>> pieces;
    for (Furniture* piece : engine::FindObjectsOfType<Furniture>(true)) {
        const engine::GameObject& object = piece->gameObject();
        if (!object.IsDestroyed() && IsSetActive(object)) pieces.emplace_back(&piece->gameObject());
    }
    return pieces;
}

// The player's words for why a save failed; the log keeps the details.
std::string SaveFailureText(const std::exception& e) {
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    const std::error_code code = system ? system->code() : std::error_code();
    if (code == std::errc::no_space_on_device || code == std::errc::file_too_large)
        return "The game could not be saved: the disk is full.";
    return "The game could not be saved.";
}

} // namespace

// ---- creation and loading ------------------------------------------------------------------

void DataManager::Awake() {
    instance_ = this;
    try {
        LoadDatabases();
        LoadGameData();
        MarkPurchasedFurniture(licenseDB_, furnitureDB_);
        isLoaded_ = true;
    } catch (const std::exception& e) {
        // Without catalogues there is no game to run, and none to save: the player's file
        // must outlive whatever broke here.
        engine::Debug::LogErrorFormat("the game data cannot be loaded: {}; the game will not be "
                                      "saved",
                                      e.what());
        ShowToastLater("The game could not be loaded. Your saved game was left as it was.");
        engine::Application::SetExitCode(1); // the player sees it; a launcher learns it too
    }
}

void DataManager::LoadDatabases() {
    productDB_ = engine::Resources::LoadAllOrThrow<Product>("Products");
    StableSortBy(productDB_, [](const Product* p) { return p->ProductID(); });
    furnitureDB_ = engine::Resources::LoadAllOrThrow<Furniture>("Furnitures");
    StableSortBy(furnitureDB_, [](const Furniture* f) { return f->FurnitureID(); });
    licenseDB_ = engine::Resources::LoadAllOrThrow<License>("Licenses");
}

void DataManager::LoadGameData() {
    std::optional<GameData> loaded;
    try {
        loaded = SaveSystem::LoadData(SaveFileName);
    } catch (const std::exception& e) {
        SetAsideSave("cannot be read", e.what());
        StartNewGame();
        return;
    }
    if (!loaded) {
        StartNewGame();
        return;
    }
    try {
        RestoreGame(std::move(*loaded));
    } catch (const std::exception& e) {
        // A file that reads but cannot be made into a running game (a refund past the
        // money range, say) is as lost as a damaged one, and must not be saved back.
        SetAsideSave("cannot be loaded", e.what());
        StartNewGame();
    }
}

void DataManager::SetAsideSave(std::string_view problem, std::string_view reason) {
    // The store must start whatever the file holds: keep the file for the player and
    // begin a new game rather than overwrite it at the next save.
    const auto path = SaveSystem::PathFor(SaveFileName);
    engine::Debug::LogErrorFormat("the saved game {} {}: {}", path.string(), problem, reason);
    try {
        const auto aside = SaveSystem::MoveAside(path);
        engine::Debug::LogWarningFormat("the unusable save was kept as {}", aside.string());
    } catch (const std::exception& moveError) {
        engine::Debug::LogErrorFormat("the unusable save could not be moved aside: {}",
                                      moveError.what());
    }
    ShowToastLater("Your saved game could not be read. A new game was started.");
}

void DataManager::ShowToastLater(std::string text) {
    // The display does not exist yet while the scene is being created.
    gameObject().world().dispatcher().Enqueue(
        [text = std::move(text)] { ShowToast(text, Message::Red); });
}

void DataManager::RestoreGame(GameData loaded) {
    data_ = std::move(loaded);
    // A file without the furniture list says nothing about the furniture: the scene's
    // own pieces stay. Absent lists become empty ones, or no later save would hold any.
    const bool replacesSceneFurniture = data_.SavedFurnitures.has_value();
    FillAbsentCollections(data_);
    const std::vector<engine::Handle<engine::GameObject>> scenePieces = SceneFurniture();
    std::vector<engine::Handle<engine::GameObject>> made;
    try {
        RestoreFurniture(made);
        RestoreBoxes(made);
        PayRefunds();
    } catch (...) {
        for (const auto& object : made)
            if (object) gameObject().world().DestroyImmediate(object.Get());
        throw;
    }
    if (!replacesSceneFurniture) return;
    for (const auto& piece : scenePieces)
        if (piece) gameObject().world().DestroyImmediate(piece.Get());
}

void DataManager::FillAbsentCollections(GameData& data) {
    if (!data.SavedFurnitures) data.SavedFurnitures.emplace();
    if (!data.SavedBoxes) data.SavedBoxes.emplace();
    if (!data.CustomPrices) data.CustomPrices.emplace();
    if (!data.LicensedProducts) data.LicensedProducts.emplace();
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

void DataManager::RestoreFurniture(std::vector<engine::Handle<engine::GameObject>>& made) {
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
        made.emplace_back(piece);
        auto* unit = piece->GetComponent<ShelvingUnit>();
        if (unit && saved.SavedShelves) unit->RestoreProductsOnShelves(*saved.SavedShelves);
    }
}

void DataManager::RestoreBoxes(std::vector<engine::Handle<engine::GameObject>>& made) {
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
        made.emplace_back(object);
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
    if (!isLoaded_) {
        // Whatever this game holds was never loaded; the file keeps the player's game.
        engine::Debug::LogWarning("the game was not loaded, so it is not saved");
        return;
    }
    try {
        FillAbsentCollections(data_);
        data_.SavedFurnitures->Clear();
        data_.SavedBoxes->Clear();
        if (const TimeManager* clock = TimeManager::TryInstance())
            data_.TotalMinutes = clock->TotalMinutes();
        OnSave.Invoke();
        SaveSystem::SaveData(data_, SaveFileName);
    } catch (const std::exception& e) {
        // The previous save is still whole (the file is replaced only after a full write).
        engine::Debug::LogErrorFormat("the game could not be saved: {}", e.what());
        ShowToast(SaveFailureText(e), Message::Red);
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
    const GameConfig& config = GameConfig::Instance();
    const float growth = config.GrowthFactor();
    const std::int32_t base = config.BaseExperience();
    // Single precision, as the curve was tuned: a float power times the base. The level
    // is widened first, as a saved level may be anything.
    const float power = float(std::pow(double(growth), double(data_.CurrentLevel) - 1.0));
    const float need = std::ceil(power * float(base));
    // Far levels overflow an int: they then need the most an int holds, never nothing.
    if (!(need < 2147483520.0f)) return INT32_MAX;
    if (!(need >= 1.0f)) return 1;
    return std::int32_t(need);
}

void DataManager::AddExperience(std::int32_t amount) {
    // Widened, so a saved or added amount near the int range cannot overflow; the highest
    // level takes no more, and the experience kept is clamped to what an int holds.
    std::int64_t experience = std::int64_t(data_.CurrentExperience) + amount;
    const auto store = [this](std::int64_t value) {
        data_.CurrentExperience =
            std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    store(experience);
    std::int32_t need = CalculateExperienceForNextLevel();
    while (experience >= need && data_.CurrentLevel < INT32_MAX) {
        data_.CurrentLevel += 1;
        experience -= need;
        store(experience);
        OnLevelUp.Invoke(data_.CurrentLevel);
        ShowToast("Level Up!", Message::Yellow);
        if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::LevelUp);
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
