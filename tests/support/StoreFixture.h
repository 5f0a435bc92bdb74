// tests/support/StoreFixture.h
// The shipped store scene, loaded headless from the real assets as the game loads it: a data
// folder of its own (or the test's, to keep the save), a silent audio device, fixed frames
// of 1/60 s, scripted input and scripted random draws.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "game/Data/DataManager.h"
#include "game/GameTypes.h"
#include "game/TimeSystem/TimeManager.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class StoreFixture {
public:
    // A given data folder is the test's: it is made when missing and left afterwards.
    explicit StoreFixture(std::filesystem::path dataDir = {})
        : dataDir_(dataDir.empty() ? ownDir_.Path() : std::move(dataDir)) {
        engine::RegisterEngineTypes();
        Veltrane::Marlowick::RegisterGameTypes();
        std::filesystem::create_directories(dataDir_);
        engine::Application::SetPersistentDataPath(dataDir_.string());
        auto device = std::make_unique<engine::NullAudioDevice>();
        audio_ = device.get();
        engine::AudioSystem::Of(harness.world).SetDevice(std::move(device));
    }
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    bool LoadStore() { return engine::SceneManager::LoadScene("Store"); }

    void Step(int frames = 1) { harness.Step(frames); }
    void StepSeconds(double seconds) { harness.StepSeconds(seconds); }
    // The store's own clock, as a player would find it at that time of the day.
    static void SetClock(int hour, int minute) {
        Veltrane::Marlowick::TimeManager::Instance().SetTime(hour, minute);
    }

    const std::filesystem::path& DataDir() const { return dataDir_; }
    std::filesystem::path SavePath() const { return dataDir_ / "GameData.dat"; }
    engine::NullAudioDevice& audio() const { return *audio_; }

    engine::TestHarness harness{1.0f / 60.0f};
    engine::AssetDatabase assets{harness.world, engine::AssetDatabase::DefaultRoot()};
    engine::ScriptedInput input{harness.world};
    engine::ScriptedRandom& random = harness.random;

private:
    engine::ScopedAssetDatabase scope_{assets};
    TempDir ownDir_;
    std::filesystem::path dataDir_;
    engine::NullAudioDevice* audio_ = nullptr;
};

// A save written by the store scene itself into `dataDir`, its clock at hour:minute, after
// `change`: what a window test starts the game on.
inline void SaveStoreAt(const std::filesystem::path& dataDir, int hour, int minute,
                        const std::function<void(Veltrane::Marlowick::DataManager&)>& change = {}) {
    StoreFixture scene(dataDir);
    ASSERT_TRUE(scene.LoadStore());
    scene.Step(10);
    auto& data = Veltrane::Marlowick::DataManager::Instance();
    if (change) change(data);
    StoreFixture::SetClock(hour, minute);
    data.SaveGameData();
    ASSERT_TRUE(std::filesystem::exists(scene.SavePath()));
}

} // namespace testsupport
