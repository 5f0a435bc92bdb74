// engine/assets/SceneSystem.h
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
    bool operator==(const Scene&) const = default;
};

// Loads the scenes of the build list (<root>/Scenes/BuildList.json: {"scenes": ["Splash",
// "Menu", "Store"]}, scene i being Scenes/<name>.json) one at a time, replacing the active
// scene. Activation, in order: the old scene's objects are destroyed (objects kept with
// DontDestroyOnLoad are not), the new index becomes the active scene, the new objects
// are created and every Awake and OnEnable of them runs before any of their Starts, then
// `sceneLoaded` is raised. A scene that fails to load leaves the old one in place.
// Until the first load the world's active scene is 0, so objects created before it are
// replaced by that load like any scene's.
//
// An asynchronous load reads the file in the first PreUpdate after the call (progress
// 0.4), builds the objects off-world in the second (0.9), then activates in a later
// PreUpdate once allowSceneActivation is true. Loads queue behind each other.
class SceneSystem final : public WorldSystem {
public:
    explicit SceneSystem(AssetDatabase& database);

    // The one on the database's world, added on first use.
    static SceneSystem& Of(AssetDatabase& database);

    // Read on first use; a missing or bad list is logged and reads as empty.
    const std::vector<std::string>& BuildList();
    int BuildIndexOf(std::string_view name);
    int sceneCountInBuildSettings() { return int(BuildList().size()); }
    int sceneCount() const { return loaded_ ? 1 : 0; } // scenes loaded right now
    Scene GetActiveScene();
    Scene GetSceneByBuildIndex(int buildIndex);
    Scene GetSceneByName(std::string_view name) { return GetSceneByBuildIndex(BuildIndexOf(name)); }

    // Loads and activates at once; false (and the error logged) when the scene fails.
    // Destroys the old scene's objects immediately, so call it outside component passes
    // (or use the asynchronous load, which activates in PreUpdate).
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    AsyncOperation LoadSceneAsync(int buildIndex);
    AsyncOperation LoadSceneAsync(std::string_view name);

    // Raised with the build index after a scene's objects are all awake.
    Event<int>& sceneLoaded() { return sceneLoaded_; }

    void PreUpdate() override;

private:
    struct PendingLoad {
        AsyncOperation operation;
        int buildIndex;
        int stage = 0; // 0: read the file, 1: build, 2: wait for activation
        JsonDocument document;
        std::optional<ObjectBatch> batch;
    };

    std::string PathOf(int buildIndex);
    std::string CheckIndex(int buildIndex); // empty when the index is in the build list
    void Activate(int buildIndex, const ObjectBatch& batch);

    AssetDatabase& database_;
    World& world_;
    std::optional<std::vector<std::string>> buildList_;
    std::deque<PendingLoad> pending_;
    Event<int> sceneLoaded_;
    bool loaded_ = false;
};

} // namespace engine
