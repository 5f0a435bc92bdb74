/*
 * Replaces the active scene, either at once or in steps over several frames. Names become indices
 * through a build list that is read once and cached, and indices become file paths. LoadScene
 * builds an object batch and activates it directly, while LoadSceneAsync queues a PendingLoad that
 * PreUpdate moves on by one stage per call until it reaches the same Activate. Building comes
 * before the old scene is destroyed, which is why a failed build leaves that scene in place.
 */
#include "engine/assets/SceneSystem.h"

#include <fmt/format.h>

#include "engine/assets/JsonFields.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

constexpr std::string_view BuildListPath = "Scenes/BuildList";

std::vector<std::string> ReadBuildList(const AssetDatabase& database) {
    const JsonDocument parsed = database.ReadDocument(BuildListPath);
    const Json& document = JsonOf(parsed);
    const std::string file = AssetDatabase::FileName(BuildListPath);
    for (const auto& [key, value] : document.items())
        if (key != "scenes") throw LoadError(fmt::format("{}: unknown member \"{}\"", file, key));
    const auto scenes = document.find("scenes");
    if (scenes == document.end() || !scenes->is_array())
        throw LoadError(fmt::format(R"({}: expected {{"scenes": [name, ...]}})", file));
    std::vector<std::string> names;
    for (const Json& name : *scenes) {
        if (!name.is_string() || name.get<std::string>().empty())
            throw LoadError(
                fmt::format("{}: scenes: expected a scene name, found {}", file, name.dump()));
        names.push_back(name.get<std::string>());
    }
    return names;
}

} // namespace

SceneSystem::SceneSystem(AssetDatabase& database) : database_(database), world_(database.world()) {}

SceneSystem& SceneSystem::Of(AssetDatabase& database) {
    World& world = database.world();
    if (SceneSystem* existing = world.GetSystem<SceneSystem>()) return *existing;
    auto system = std::make_unique<SceneSystem>(database);
    // Taken before the move, which leaves the local pointer empty as the world takes ownership.
    SceneSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

const std::vector<std::string>& SceneSystem::BuildList() {
    if (!buildList_) {
        try {
            buildList_ = ReadBuildList(database_);
        } catch (const LoadError& e) {
            Debug::LogError(e.what());
            // An empty list is cached too, so a bad file is logged once and not read again on each
            // query.
            buildList_.emplace();
        }
    }
    return *buildList_;
}

int SceneSystem::BuildIndexOf(std::string_view name) {
    const auto& list = BuildList();
    // The first match wins: in ["A", "B", "A"], "A" gives 0, and the last entry can be reached
    // only by its index.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return int(i);
    return -1;
}

Scene SceneSystem::GetSceneByBuildIndex(int buildIndex) {
    const auto& list = BuildList();
    // The -1 that BuildIndexOf gives for an unknown name ends here as an invalid Scene.
    if (buildIndex < 0 || buildIndex >= int(list.size())) return {};
    return {list[std::size_t(buildIndex)], buildIndex};
}

Scene SceneSystem::GetActiveScene() {
    return GetSceneByBuildIndex(world_.activeScene());
}

std::string SceneSystem::PathOf(int buildIndex) {
    // The subscript is unchecked, so callers pass the index through CheckIndex first.
    return "Scenes/" + BuildList()[std::size_t(buildIndex)];
}

std::string SceneSystem::CheckIndex(int buildIndex) {
    const int count = sceneCountInBuildSettings();
    if (buildIndex >= 0 && buildIndex < count) return {};
    return fmt::format("scene {} is not in the build list ({} scenes in {})", buildIndex, count,
                       AssetDatabase::FileName(BuildListPath));
}

bool SceneSystem::LoadScene(int buildIndex) {
    if (const std::string error = CheckIndex(buildIndex); !error.empty()) {
        Debug::LogError(error);
        return false;
    }
    try {
        const ObjectBatch batch = database_.BuildScene(PathOf(buildIndex));
        Activate(buildIndex, batch);
        return true;
    } catch (const LoadError& e) {
        Debug::LogError(e.what());
        return false;
    }
}

bool SceneSystem::LoadScene(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogErrorFormat("scene \"{}\" is not in the build list", name);
        return false;
    }
    return LoadScene(index);
}

AsyncOperation SceneSystem::LoadSceneAsync(int buildIndex) {
    AsyncOperation operation;
    if (std::string error = CheckIndex(buildIndex); !error.empty()) {
        Debug::LogError(error);
        // The operation is already done when returned and never joins the queue, so a routine that
        // waits for it is not held up. Its progress stays 0.
        operation.Fail(std::move(error));
        return operation;
    }
    // The queued copy shares state with the returned one, so the caller sees the progress set in
    // PreUpdate, and PreUpdate sees the caller's SetAllowSceneActivation.
    pending_.push_back({operation, buildIndex, 0, {}, std::nullopt});
    return operation;
}

AsyncOperation SceneSystem::LoadSceneAsync(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index >= 0) return LoadSceneAsync(index);
    AsyncOperation operation;
    std::string error = fmt::format("scene \"{}\" is not in the build list", name);
    Debug::LogError(error);
    operation.Fail(std::move(error));
    return operation;
}

void SceneSystem::PreUpdate() {
    if (pending_.empty()) return;
    // Only the front load moves, so one held back by allowSceneActivation also holds those behind
    // it. A load that is not held takes three calls: 0.4 after the first, 0.9 after the second,
    // activation in the third.
    PendingLoad& load = pending_.front();
    try {
        switch (load.stage) {
        case 0:
            load.document = database_.ReadDocument(PathOf(load.buildIndex));
            load.operation.SetProgress(0.4f);
            load.stage = 1;
            return;
        case 1:
            load.batch.emplace(database_.BuildScene(PathOf(load.buildIndex), load.document));
            // The parsed text is no longer needed once the batch exists, and activation may be a
            // long way off.
            load.document = JsonDocument();
            load.operation.SetProgress(0.9f);
            load.stage = 2;
            return;
        default:
            if (!load.operation.allowSceneActivation()) return;
            break;
        }
    } catch (const LoadError& e) {
        Debug::LogError(e.what());
        // The pop destroys the entry that load refers to; this copy keeps the shared state within
        // reach for Fail.
        AsyncOperation operation = load.operation;
        pending_.pop_front();
        operation.Fail(e.what());
        return;
    }
    // Off the queue first: a sceneLoaded listener may start the next load.
    PendingLoad done = std::move(pending_.front());
    pending_.pop_front();
    Activate(done.buildIndex, *done.batch);
    // Comes after Activate, so a sceneLoaded listener still sees isDone false and progress 0.9,
    // and waiting routines find the scene awake.
    done.operation.Finish();
}

void SceneSystem::Activate(int buildIndex, const ObjectBatch& batch) {
    // Must run while activeScene still gives the old index, and before the copy: when a scene is
    // reloaded both indices are equal, and the new objects would be destroyed with the old.
    world_.DestroySceneObjects(world_.activeScene());
    world_.SetActiveScene(buildIndex);
    std::vector<Handle<GameObject>> roots;
    // All roots are in the world before the first is activated, so an Awake can find objects of
    // later roots.
    for (GameObject* root : batch.CopyInto(world_, false)) roots.emplace_back(root);
    // Handles: an Awake may destroy a root that has not been woken yet.
    for (const Handle<GameObject>& root : roots)
        if (GameObject* go = root.Get(); go && !go->IsDestroyed()) world_.ActivateBatch(*go);
    // Set before the event, so a listener that asks for sceneCount gets 1 even on the first load.
    loaded_ = true;
    sceneLoaded_.Invoke(buildIndex);
}

} // namespace engine
