// tests/game/Store/StoreScene.h
// A headless store scene built in code: the saved game, the clock, the audio service with
// a silent device, the display's summary and skip dialog, a checkout counter, two spawn
// points, one customer template and one free shelving unit inside the store. The tuning
// asset is written per scene, so each test picks its opening hours and spawn waits.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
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
#include "tests/support/MinimalScene.h"
#include "tests/support/TempDir.h"

namespace storetest {

using namespace Veltrane::Marlowick;

// Values are read once, while the scene is built; changing the setup afterwards has no effect.
// Setting both spawn times to the same number makes the wait exact.
struct StoreSetup {
    TimeRange openTime{8, 0, 20, 0};
    float minSpawnTime = 5;
    float maxSpawnTime = 15;
    int baseMaxCustomers = 5;
    int startHour = 10; // the saved clock
    int startMinute = 0;
    // At 0.02 s a frame, one simulated second takes 50 frames.
    float frameTime = 0.02f;
};

// Owns the world and the folder its assets are read from. The public pointers refer to objects
// that live in that world, so they are valid only as long as those objects are.
class StoreScene {
public:
    // The assets are written inside the initialiser because the scene takes their folder as it is
    // constructed. Build runs afterwards, when the tuning values can already be read.
    explicit StoreScene(const StoreSetup& setup = {})
        : scene_(WriteAssets(assetDir_.Path(), setup), setup.frameTime) {
        Build(setup);
    }
    // A copy would refer to the harness and objects of the scene it was copied from.
    StoreScene(const StoreScene&) = delete;
    StoreScene& operator=(const StoreScene&) = delete;

    GameData& Game() { return data->Data(); }
    engine::AudioClip* DayMusic() const { return GameConfig::Instance().BackgroundMusic(); }
    engine::AudioClip* NightMusic() const { return GameConfig::Instance().NightBackgroundMusic(); }
    // Null when nothing is playing, so a clip that is set but stopped does not count as music.
    engine::AudioClip* Music() const {
        return audio->BGMPlayer->isPlaying() ? audio->BGMPlayer->clip.Get() : nullptr;
    }
    // Counted from midnight, so 20:00 is 1200.
    int Minute() const { return clock->TotalMinutes(); }

    // The customers the spawner made, in spawn order.
    Customer& Present(std::size_t i) const { return *store->Customers().at(i).Get(); }
    // Customers who leave drop out of the list and later ones move up, so an index is good only
    // until somebody leaves.
    std::size_t PresentCount() const { return store->Customers().size(); }

private:
    // The folder has to be declared before the scene, since members are initialised in this order
    // and the scene needs the written assets. It is also removed last.
    testsupport::TempDir assetDir_;
    testsupport::MinimalScene scene_;

public:
    // Bound to the scene's harness, so this must stay below the scene member.
    engine::TestHarness& h = scene_.harness;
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
    // Customers' inventories hold its address, so it is a member and not a local of Build.
    Product goods;

private:
    // The tuning asset and the two music clips it names; returns the asset folder.
    static std::filesystem::path WriteAssets(const std::filesystem::path& root,
                                             const StoreSetup& s) {
        const auto assets = root / "assets";
        std::filesystem::create_directories(assets / "Resources");
        std::filesystem::create_directories(assets / "Audio");
        Write(assets / "Audio/DayMusic.json",
              R"({"type": "AudioClip", "file": "Sounds/music_day.wav"})");
        Write(assets / "Audio/NightMusic.json",
              R"({"type": "AudioClip", "file": "Sounds/music_night.wav"})");
        // The doubled braces are how fmt writes a literal brace; single ones mark the places for
        // the values. Music is named by its path below the asset folder, without the file
        // extension.
        Write(assets / "Resources/GameConfig.json",
              fmt::format(R"({{"type": "GameConfig", "minSpawnTime": {}, "maxSpawnTime": {},
                  "baseMaxCustomers": {},
                  "openTime": {{"StartHour": {}, "StartMinute": {}, "EndHour": {}, "EndMinute": {}}},
                  "backgroundMusic": {{"asset": "Audio/DayMusic"}},
                  "NightbackgroundMusic": {{"asset": "Audio/NightMusic"}}}})",
                          s.minSpawnTime, s.maxSpawnTime, s.baseMaxCustomers, s.openTime.StartHour,
                          s.openTime.StartMinute, s.openTime.EndHour, s.openTime.EndMinute));
        return assets;
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(path) << text;
    }

    void Build(const StoreSetup& s) {
        engine::World& w = h.world;
        data = w.CreateObject("Data")->AddComponent<DataManager>();
        // The saved time is set before the clock object exists, so the clock starts from it; 19:57
        // becomes 1197.
        data->Data().TotalMinutes = TimeRange::ToMinutes(s.startHour, s.startMinute);
        goods.productId = 1;
        goods.priceInCents = 250;

        engine::GameObject* sound = w.CreateObject("Audio");
        // The object stays inactive while it is put together, so the audio manager first becomes
        // active with both players assigned. The HUD and the store below are built the same way.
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
        // The button is assigned while the HUD is still inactive, so the dialog has it by the time
        // it is switched on.
        dialog->skipButton = skip;
        ui->summaryScreen = summary;
        ui->skipDialog = dialog;
        hud->SetActive(true);

        counter = w.CreateObject("Counter")->AddComponent<CheckoutCounter>();
        counter->transform().SetPosition({4, 0, 0});
        // An offset from the counter, which puts the head of the line at (4, 0, 1), still inside
        // the store.
        counter->checkoutPoint = {0, 0, 1};
        counter->liningDirection = {0, 0, 1};

        // A template is the source for copies and not a customer itself, so it does not appear in
        // the store's customer list.
        engine::GameObject* templ = w.CreateTemplateObject("Customer");
        customerTemplate = templ->AddComponent<Customer>();
        // These customers never start shopping: the tests move them through the day by hand.
        customerTemplate->SetEnabled(false);

        engine::GameObject* manager = w.CreateObject("Store");
        manager->SetActive(false);
        store = manager->AddComponent<StoreManager>();
        // Covers x and z from -5 to 5 and y from 0 to 2. The spawn points at x -20 and 20 are
        // outside, so customers arrive from beyond the store and leave the same way.
        store->storeBounds.center = {0, 1, 0};
        store->storeBounds.extents = {5, 1, 5};
        store->checkoutCounter = counter;
        spawnA = &w.CreateObject("SpawnA")->transform();
        spawnA->SetPosition({-20, 0, 10});
        spawnB = &w.CreateObject("SpawnB")->transform();
        spawnB->SetPosition({20, 0, 10});
        // The order matters to tests that steer the random choice: a low value picks the first
        // point and a high one the second.
        store->spawnPoints = {spawnA, spawnB};
        store->customerTemplates = {customerTemplate};
        icon = w.CreateObject("DayNightIcon")->AddComponent<engine::Image>();
        bar = w.CreateObject("DayNightBar")->AddComponent<engine::Image>();
        store->DayNightIcon = icon;
        store->DayNightIconBar = bar;
        store->DayImage.texture = "Sprites/Day";
        store->NightImage.texture = "Sprites/Night";
        // Activation comes after the bounds, counter, spawn points and images are set, since the
        // store would otherwise start without them.
        manager->SetActive(true);

        unit = w.CreateObject("Shelves")->AddComponent<ShelvingUnit>();
        // The unit stays at the origin, inside the bounds. Without a free unit no customer would
        // be spawned.
        store->RegisterShelvingUnit(*unit);
    }
};

} // namespace storetest
