// engine/core/World.h
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

struct TreeCopyScratch;

// Application-wide settings and notifications the game reads and tests raise.
struct ApplicationState {
    int targetFrameRate = -1;
    int sleepTimeout = -2; // SleepTimeout.SystemSetting; -1 = never sleep
    std::string persistentDataPath;
    bool quitRequested = false;
    int exitCode = 0; // what the process ends with; a start that failed sets it above 0
    bool isFocused = true;
    Event<bool> paused;
    Event<> quitting;
};

// Everything that lives: the objects of the loaded scenes, the templates, the clock,
// the routines and the systems. One world is current at a time (the app's, or a
// test's); game code reaches it through GameObject::Create, Time, Random and the
// free functions below.
//
// One frame, in this order:
//   clock advance, dispatcher queue, systems' PreUpdate, pending Starts,
//   fixed steps (FixedUpdate, systems' FixedStep, fixed-update routines) as the
//     accumulator allows, pending Starts, Update, routines, systems' Update,
//   LateUpdate, systems' LateUpdate, Render, end-of-frame routines,
//   systems' EndOfFrame, then the frame's Destroy requests.
// Within each pass components run in creation order.
class World final {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    static void SetCurrent(World* world);

    void Step(float unscaledDeltaTime);

    GameObject* CreateObject(std::string name);
    GameObject* CreateTemplateObject(std::string name);

    GameObject* Instantiate(const GameObject& original);
    GameObject* Instantiate(const GameObject& original, Transform* parent,
                            bool instantiateInWorldSpace = false);
    GameObject* Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

    // Objects built by a loader without lifecycle calls are woken here in one batch:
    // every Awake (and OnEnable) of the batch runs before any Start.
    GameObject* CreateObjectForBatch(std::string name, bool isTemplate);
    void ActivateBatch(GameObject& root);

    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject& object);
    void DestroySceneObjects(int scene); // everything of that scene, at once

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineRunner& routines() { return routines_; }
    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    ApplicationState& application() { return application_; }
    RandomSource& random() { return *random_; }
    void SetRandomSource(RandomSource* source); // null restores the world's own generator
    void SeedRandom(std::uint32_t seed) { ownRandom_.Seed(seed); }

    void AddSystem(std::unique_ptr<WorldSystem> system);
    template <class T>
    T* GetSystem() const;
    template <class T>
    T& GetOrAddSystem();

    // Rises whenever any transform's local pose or parent changes, so a system can tell
    // cheaply that nothing moved since it last looked.
    std::uint64_t transformEpoch() const { return transformEpoch_; }
    void NoteTransformChanged() { ++transformEpoch_; }
    // Rises whenever an object changes parent or its place among its siblings, for systems
    // that keep what they found up or down the tree; they also hear which one moved.
    std::uint64_t hierarchyEpoch() const { return hierarchyEpoch_; }
    void NoteParentChanged(Transform& moved, Transform* oldParent);
    void NoteWidgetMoved(Transform& moved);
    // Hands over the watched transforms moved since the last take (see Transform::Watch)
    // and keeps `into`'s storage for the next list, so a caller that takes every query
    // allocates nothing. One taker per world: the physics world.
    void TakeMovedTransforms(std::vector<Transform*>& into);

    int activeScene() const { return activeScene_; }
    void SetActiveScene(int scene) { activeScene_ = scene; }
    static constexpr int DontDestroyOnLoadScene = -1;
    static constexpr int TemplateScene = -2;

    void RaiseApplicationPause(bool paused);
    void RaiseApplicationQuit();

private:
    friend class Behaviour;
    friend class GameObject;
    friend class Transform;

    void ListMoved(Transform& transform);
    void UnlistMoved(Transform& transform);
    void RunPendingStarts();
    void FixedUpdatePass();
    void UpdatePass();
    void LateUpdatePass();
    void ProcessDestroyQueue();

    void Register(Behaviour& behaviour);
    void ApplyActive(GameObject& object, bool parentActive);
    void Wake(Behaviour& behaviour);
    void Enable(Behaviour& behaviour);
    void Disable(Behaviour& behaviour);
    void QueueStart(Behaviour& behaviour);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeDead();

    GameObject* CloneWithFields(const GameObject& original);
    void AttachClone(GameObject& copy, Transform* parent);
    void Unregister(Behaviour& behaviour);
    void DestroyTemplate(GameObject& root);
    template <class F>
    void ForEachBehaviour(F&& f);
    template <class F>
    void ForEachSystem(F&& f);

    std::size_t RootIndexOf(const GameObject& object) const;
    void SetRootIndex(GameObject& object, std::size_t index);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    template <class F>
    void Guard(const char* hook, const Component& component, F&& call);

    Clock clock_;
    double fixedAccumulator_ = 0;
    RoutineClock routineClock_;
    RoutineRunner routines_;
    MainThreadDispatcher dispatcher_;
    ApplicationState application_;
    SeededRandom ownRandom_;
    RandomSource* random_ = &ownRandom_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_; // creation order; null slots compacted after destruction
    std::vector<Handle<Behaviour>> pendingStarts_;
    std::deque<Object*> destroyQueue_;
    bool hasDead_ = false;
    int passDepth_ = 0;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    // Each type GetSystem found, and what it found, as the system of a base type.
    mutable std::vector<std::pair<const std::type_info*, void*>> foundSystems_;
    int activeScene_ = 0;
    std::uint64_t transformEpoch_ = 0;
    std::uint64_t hierarchyEpoch_ = 0;
    std::vector<Transform*> movedTransforms_;
    // Storage kept between calls: Instantiate's copy tables, and the children ApplyActive
    // walks (a snapshot, as a hook may reparent them), one stack for the whole tree.
    std::unique_ptr<TreeCopyScratch> copyScratch_;
    std::vector<Transform*> activeChildren_;
};

// ---- free functions the game calls -------------------------------------------------------

inline void Destroy(Object* object) {
    World::Current().Destroy(object);
}
inline void Destroy(const Object& object) {
    Destroy(const_cast<Object*>(&object));
}
template <class T>
void Destroy(const Handle<T>& handle) {
    if (T* object = handle.Get()) Destroy(const_cast<Object*>(handle.ObjectOf()));
}
inline void DontDestroyOnLoad(GameObject& object) {
    World::Current().DontDestroyOnLoad(object);
}

// Instantiate copies a template (or any object) with its whole tree and returns the
// copy's component of the same type when given a component.
inline GameObject* Instantiate(const GameObject& original) {
    return World::Current().Instantiate(original);
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original,
                                                        Transform* parent = nullptr) {
    GameObject* copy = World::Current().Instantiate(original.gameObject(), parent);
    return copy->GetComponent<T>();
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    GameObject* copy =
        World::Current().Instantiate(original.gameObject(), position, rotation, parent);
    return copy->GetComponent<T>();
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    const auto found = FindObjectsOfType<T>(includeInactive);
    return found.empty() ? nullptr : found.front();
}

// ---- templates ---------------------------------------------------------------------------

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& c : object->Components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

// Components ask for their system on every call (a tween, a sound): the first answer per
// type is kept, as systems are only ever added.
template <class T>
T* World::GetSystem() const {
    const std::type_info* type = &typeid(T);
    for (const auto& [known, system] : foundSystems_)
        if (known == type) return static_cast<T*>(system);
    for (const auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) {
            foundSystems_.emplace_back(type, t);
            return t;
        }
    return nullptr;
}

template <class T>
T& World::GetOrAddSystem() {
    if (T* existing = GetSystem<T>()) return *existing;
    auto system = std::make_unique<T>();
    T& ref = *system;
    AddSystem(std::move(system));
    return ref;
}

// Installs a world as current for a scope (tests, the app's run).
class ScopedWorld final {
public:
    explicit ScopedWorld(World& world)
        : previous_(World::HasCurrent() ? &World::Current() : nullptr) {
        World::SetCurrent(&world);
    }
    ~ScopedWorld() { World::SetCurrent(previous_); }
    ScopedWorld(const ScopedWorld&) = delete;
    ScopedWorld& operator=(const ScopedWorld&) = delete;

private:
    World* previous_;
};

} // namespace engine
