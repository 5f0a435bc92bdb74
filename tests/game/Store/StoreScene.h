// tests/game/Store/StoreScene.h
// A headless store scene built in code: the saved game, the clock, the audio service with
// a silent device, the display's summary and skip dialog, a checkout counter, two spawn
// points, one customer template and one free shelving unit inside the store. The tuning
// asset is written per scene, so each test picks its opening hours and spawn waits.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/AudioManager.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/GameTypes.h"
#include "game/Products/Product.h"
#include "game/Store/Expansion.h"
#include "game/Store/StoreManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/SkipDialog.h"
#include "game/UI/SummaryScreen.h"
#include "game/UI/UIManager.h"

namespace storetest {

using namespace Veltrane::Marlowick;

struct StoreSetup {
    TimeRange openTime{8, 0, 20, 0};
    float minSpawnTime = 5;
    float maxSpawnTime = 15;
    int baseMaxCustomers = 5;
    int startHour = 10; // the saved clock
    int startMinute = 0;
    float frameTime = 0.02f;
};

class StoreScene {
public:
    explicit StoreScene(const StoreSetup& setup = {}) : harness_(setup.frameTime) {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        root_ = std::filesystem::temp_directory_path() /
                fmt::format("marlowick-store-{}-{}", ::getpid(), counter_++);
        std::filesystem::remove_all(root_);
        WriteAssets(setup);
        engine::Application::SetPersistentDataPath((root_ / "data").string());
        assets_ = std::make_unique<engine::AssetDatabase>(h.world, root_ / "assets");
        assetScope_ = std::make_unique<engine::ScopedAssetDatabase>(*assets_);
        auto device = std::make_unique<engine::NullAudioDevice>();
        engine::AudioSystem::Of(h.world).SetDevice(std::move(device));
        Build(setup);
    }
    ~StoreScene() {
        assetScope_.reset();
        std::filesystem::remove_all(root_);
    }
    StoreScene(const StoreScene&) = delete;
    StoreScene& operator=(const StoreScene&) = delete;

    GameData& Game() { return data->Data(); }
    engine::AudioClip* DayMusic() const { return GameConfig::Instance().BackgroundMusic(); }
    engine::AudioClip* NightMusic() const { return GameConfig::Instance().NightBackgroundMusic(); }
    engine::AudioClip* Music() const {
        return audio->BGMPlayer->isPlaying() ? audio->BGMPlayer->clip.Get() : nullptr;
    }
    int Minute() const { return clock->TotalMinutes(); }

    // The customers the spawner made, in spawn order.
    Customer& Present(std::size_t i) const { return *store->Customers().at(i).Get(); }
    std::size_t PresentCount() const { return store->Customers().size(); }

private:
    engine::TestHarness harness_;

public:
    engine::TestHarness& h = harness_;
    DataManager* data = nullptr;
    TimeManager* clock = nullptr;
    AudioManager* audio = nullptr;
    UIManager* ui = nullptr;
    SummaryScreen* summary = nullptr;
    SkipDialog* dialog = nullptr;
    CheckoutCounter* counter = nullptr;
    StoreManager* store = nullptr;
    ShelvingUnit* unit = nullptr;
    Customer* customerTemplate = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* bar = nullptr;
    engine::Transform* spawnA = nullptr;
    engine::Transform* spawnB = nullptr;
    Product goods;

private:
    void WriteAssets(const StoreSetup& s) {
        const auto assets = root_ / "assets";
        std::filesystem::create_directories(assets / "Resources");
        std::filesystem::create_directories(assets / "Audio");
        std::filesystem::create_directories(root_ / "data");
        Write(assets / "Audio/DayMusic.json",
              R"({"type": "AudioClip", "file": "Sounds/music_day.wav"})");
        Write(assets / "Audio/NightMusic.json",
              R"({"type": "AudioClip", "file": "Sounds/music_night.wav"})");
        Write(assets / "Resources/GameConfig.json",
              fmt::format(R"({{"type": "GameConfig", "minSpawnTime": {}, "maxSpawnTime": {},
                  "baseMaxCustomers": {},
                  "openTime": {{"StartHour": {}, "StartMinute": {}, "EndHour": {}, "EndMinute": {}}},
                  "backgroundMusic": {{"asset": "Audio/DayMusic"}},
                  "NightbackgroundMusic": {{"asset": "Audio/NightMusic"}}}})",
                          s.minSpawnTime, s.maxSpawnTime, s.baseMaxCustomers, s.openTime.StartHour,
                          s.openTime.StartMinute, s.openTime.EndHour, s.openTime.EndMinute));
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    void Build(const StoreSetup& s) {
        engine::World& w = h.world;
        data = w.CreateObject("Data")->AddComponent<DataManager>();
        data->Data().TotalMinutes = TimeRange::ToMinutes(s.startHour, s.startMinute);
        goods.productId = 1;
        goods.priceInCents = 250;

        engine::GameObject* sound = w.CreateObject("Audio");
        sound->SetActive(false);
        auto* bgm = sound->AddComponent<engine::AudioSource>();
        bgm->playOnAwake = false;
        auto* sfx = sound->AddComponent<engine::AudioSource>();
        sfx->playOnAwake = false;
        audio = sound->AddComponent<AudioManager>();
        audio->BGMPlayer = bgm;
        audio->SFXPlayer = sfx;
        sound->SetActive(true);

        clock = w.CreateObject("Time")->AddComponent<TimeManager>();

        engine::GameObject* hud = w.CreateObject("HUD");
        hud->SetActive(false);
        summary = w.CreateObject("Summary")->AddComponent<SummaryScreen>();
        summary->transform().SetParent(&hud->transform());
        dialog = w.CreateObject("SkipDialog")->AddComponent<SkipDialog>();
        dialog->transform().SetParent(&hud->transform());
        ui = hud->AddComponent<UIManager>();
        auto* skip = w.CreateObject("SkipButton")->AddComponent<engine::Button>();
        skip->transform().SetParent(&dialog->transform());
        dialog->skipButton = skip;
        ui->summaryScreen = summary;
        ui->skipDialog = dialog;
        hud->SetActive(true);

        counter = w.CreateObject("Counter")->AddComponent<CheckoutCounter>();
        counter->transform().SetPosition({4, 0, 0});
        counter->checkoutPoint = {0, 0, 1};
        counter->liningDirection = {0, 0, 1};

        engine::GameObject* templ = w.CreateTemplateObject("Customer");
        customerTemplate = templ->AddComponent<Customer>();

        engine::GameObject* manager = w.CreateObject("Store");
        manager->SetActive(false);
        store = manager->AddComponent<StoreManager>();
        store->storeBounds.center = {0, 1, 0};
        store->storeBounds.extents = {5, 1, 5};
        store->checkoutCounter = counter;
        spawnA = &w.CreateObject("SpawnA")->transform();
        spawnA->SetPosition({-20, 0, 10});
        spawnB = &w.CreateObject("SpawnB")->transform();
        spawnB->SetPosition({20, 0, 10});
        store->spawnPoints = {spawnA, spawnB};
        store->customerTemplates = {customerTemplate};
        icon = w.CreateObject("DayNightIcon")->AddComponent<engine::Image>();
        bar = w.CreateObject("DayNightBar")->AddComponent<engine::Image>();
        store->DayNightIcon = icon;
        store->DayNightIconBar = bar;
        store->DayImage.texture = "Sprites/Day";
        store->NightImage.texture = "Sprites/Night";
        manager->SetActive(true);

        unit = w.CreateObject("Shelves")->AddComponent<ShelvingUnit>();
        store->RegisterShelvingUnit(*unit);
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::AssetDatabase> assets_;
    std::unique_ptr<engine::ScopedAssetDatabase> assetScope_;
    static inline int counter_ = 0;
};

} // namespace storetest
