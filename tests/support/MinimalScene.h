// tests/support/MinimalScene.h
// A headless world a test builds its scene in, piece by piece: the assets of a folder (the
// shipped ones unless a test brings its own), a data folder of its own set as the game's, a
// silent audio device, fixed frames, scripted input and scripted random draws. The managers
// the store scene is built around are added on request, as the store scene makes them.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "game/Data/DataManager.h"
#include "game/GameTypes.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// The small catalogue the data tests count on (tests/game/Data/fixtures), instead of the
// shipped one, which grows with the game.
inline std::filesystem::path FixtureAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "game/Data/fixtures";
}

class MinimalScene {
public:
    explicit MinimalScene(
        const std::filesystem::path& assetRoot = engine::AssetDatabase::DefaultRoot(),
        float frameTime = 0.02f)
        : harness(frameTime), assets(harness.world, assetRoot) {
        engine::RegisterEngineTypes();
        Veltrane::Marlowick::RegisterGameTypes();
        engine::Application::SetPersistentDataPath(DataDir().string());
        auto device = std::make_unique<engine::NullAudioDevice>();
        audio_ = device.get();
        engine::AudioSystem::Of(harness.world).SetDevice(std::move(device));
    }
    MinimalScene(const MinimalScene&) = delete;
    MinimalScene& operator=(const MinimalScene&) = delete;

    void Step(int frames = 1) { harness.Step(frames); }
    void StepSeconds(double seconds) { harness.StepSeconds(seconds); }

    // A fresh data manager, as when the store scene starts: it loads the catalogues of the
    // asset folder and the save in the data folder at once.
    Veltrane::Marlowick::DataManager& AddDataManager() {
        return *harness.world.CreateObject("Data")
                    ->AddComponent<Veltrane::Marlowick::DataManager>();
    }

    const std::filesystem::path& DataDir() const { return data_.Path(); }
    std::filesystem::path SavePath() const { return DataDir() / "GameData.dat"; }
    engine::NullAudioDevice& audio() const { return *audio_; }

    engine::TestHarness harness;
    engine::AssetDatabase assets;
    engine::ScriptedInput input{harness.world};
    engine::ScriptedRandom& random = harness.random;

private:
    engine::ScopedAssetDatabase scope_{assets};
    TempDir data_;
    engine::NullAudioDevice* audio_ = nullptr;
};

} // namespace testsupport
