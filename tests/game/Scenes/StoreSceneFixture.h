// tests/game/Scenes/StoreSceneFixture.h
// The shipped store scene, loaded headless from the real assets as the game loads it, with
// a private data folder and a silent audio device.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "game/GameTypes.h"

namespace scenetest {

class StoreSceneFixture {
public:
    // The data folder is made per fixture; a test may keep it (for the game to read the
    // save written into it) by passing its own.
    explicit StoreSceneFixture(std::filesystem::path dataDir = {}) {
        engine::RegisterEngineTypes();
        Veltrane::Marlowick::RegisterGameTypes();
        ownsDataDir_ = dataDir.empty();
        dataDir_ = ownsDataDir_ ? std::filesystem::temp_directory_path() /
                                      fmt::format("marlowick-scene-{}-{}", ::getpid(), counter_++)
                                : std::move(dataDir);
        if (ownsDataDir_) std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Application::SetPersistentDataPath(dataDir_.string());
        engine::AudioSystem::Of(harness.world)
            .SetDevice(std::make_unique<engine::NullAudioDevice>());
    }
    ~StoreSceneFixture() {
        if (ownsDataDir_) std::filesystem::remove_all(dataDir_);
    }
    StoreSceneFixture(const StoreSceneFixture&) = delete;
    StoreSceneFixture& operator=(const StoreSceneFixture&) = delete;

    bool LoadStore() { return engine::SceneManager::LoadScene("Store"); }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    engine::TestHarness harness{1.0f / 60.0f};
    engine::AssetDatabase assets{harness.world, engine::AssetDatabase::DefaultRoot()};

private:
    engine::ScopedAssetDatabase scope_{assets};
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = true;
    static inline int counter_ = 0;
};

} // namespace scenetest
