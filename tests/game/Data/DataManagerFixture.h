// tests/game/Data/DataManagerFixture.h
// A headless store with the fixture catalogue and a private data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "game/Data/DataManager.h"
#include "game/GameTypes.h"

namespace gametest {

// Built from this header's own path, so the tests find the assets whatever the working directory
// is.
inline std::filesystem::path FixtureAssets() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

class StoreFixture {
public:
    // The data path has to be set before StartStore, so that the data manager finds this folder
    // and not the player's.
    StoreFixture() {
        engine::RegisterEngineTypes();
        Veltrane::Marlowick::RegisterGameTypes();
        // Process id and counter together keep parallel runs and successive fixtures apart, as in
        // marlowick-data-4120-0 and then marlowick-data-4120-1.
        dataDir_ =
            std::filesystem::temp_directory_path() /
            ("marlowick-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        // A process id can be reused, so a folder left by an earlier run is cleared first.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Application::SetPersistentDataPath(dataDir_.string());
    }
    ~StoreFixture() { std::filesystem::remove_all(dataDir_); }

    // A fresh data manager, as when the store scene starts.
    Veltrane::Marlowick::DataManager& StartStore() {
        return *harness.world.CreateObject("Data")
                    ->AddComponent<Veltrane::Marlowick::DataManager>();
    }
    std::filesystem::path SavePath() const { return dataDir_ / "GameData.dat"; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // The order of these members matters: assets is built on the harness's world, and scope_ on
    // assets, and they are destroyed in reverse.
    engine::TestHarness harness;
    engine::AssetDatabase assets{harness.world, FixtureAssets()};

private:
    engine::ScopedAssetDatabase scope_{assets};
    std::filesystem::path dataDir_;
    static inline int counter_ = 0;
};

} // namespace gametest
