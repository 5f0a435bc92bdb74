// engine/assets/SceneManager.h
#pragma once

#include <string_view>

#include "engine/assets/SceneSystem.h"

namespace engine {

// Game code's face of the scene system of the current asset database's world.
class SceneManager final {
public:
    SceneManager() = delete;

    // Looked up on each call, so after a change of current database the calls go to the scene
    // system of the new one's world.
    static SceneSystem& System() { return SceneSystem::Of(AssetDatabase::Current()); }

    static bool LoadScene(int buildIndex) { return System().LoadScene(buildIndex); }
    static bool LoadScene(std::string_view name) { return System().LoadScene(name); }
    static AsyncOperation LoadSceneAsync(int buildIndex) {
        return System().LoadSceneAsync(buildIndex);
    }
    static AsyncOperation LoadSceneAsync(std::string_view name) {
        return System().LoadSceneAsync(name);
    }

    // When the active index is outside the build list, the result has index -1 and IsValid is
    // false.
    static Scene GetActiveScene() { return System().GetActiveScene(); }
    static Scene GetSceneByBuildIndex(int buildIndex) {
        return System().GetSceneByBuildIndex(buildIndex);
    }
    static Scene GetSceneByName(std::string_view name) { return System().GetSceneByName(name); }
    // 0 until a first scene has been activated, then 1, since each load replaces the scene before
    // it.
    static int sceneCount() { return System().sceneCount(); }
    static int sceneCountInBuildSettings() { return System().sceneCountInBuildSettings(); }

    // Listeners stay with the system they were added to.
    static Event<int>& sceneLoaded() { return System().sceneLoaded(); }
};

} // namespace engine
