/*
 * Advances a world frame by frame and carries its behaviours from waking to destruction. Creation
 * builds objects without hooks; ActivateBatch then walks the tree through ApplyActive, which calls
 * Awake and OnEnable and queues Start for the next RunPendingStarts. Step runs the passes and
 * empties the destroy queue last, so objects given to Destroy stay in memory until the frame ends.
 * Behaviours share one list: removal only nulls a slot, and FreeDead compacts the list outside
 * passes, so indexes hold while hooks create or destroy things.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/TreeCopy.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
} // namespace

// The clock is declared before the runner in the class, so it is already constructed when handed
// over.
World::World() : routines_(routineClock_) {}

World::~World() {
    // Another world may have become current since; that one is left in place.
    if (currentWorld == this) currentWorld = nullptr;
    routines_.StopAll();
    // These are raw pointers into systems_, so they go first. The systems in turn go while the
    // objects still exist.
    foundSystems_.clear();
    systems_.clear();
    movedTransforms_.clear(); // its transforms go next, unwatched by no one
    // Children first would be needless: objects are freed without callbacks here.
    behaviours_.clear();
    pendingStarts_.clear();
    roots_.clear();
    objects_.clear();
    templates_.clear();
}

World& World::Current() {
    if (!currentWorld) throw std::logic_error("no current world");
    return *currentWorld;
}
bool World::HasCurrent() {
    return currentWorld != nullptr;
}
void World::SetCurrent(World* world) {
    currentWorld = world;
}

// Runs one hook and turns a std::exception into a log entry with the hook, the component type and
// the object name, so one failing component does not keep the rest of the pass from running.
template <class F>
void World::Guard(const char* hook, const Component& component, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("{} of {} on \"{}\" failed: {}", hook, component.Type().name,
                              component.GetName(), e.what());
    }
}

// ---- the frame ---------------------------------------------------------------------------

void World::Step(float unscaledDeltaTime) {
    Clock& c = clock_;
    c.frameCount += 1;
    c.unscaledDeltaTime = unscaledDeltaTime;
    // The cap comes before the scale. With a maximum of 0.1 and a timeScale of 2, a frame of 0.5 s
    // moves time on by 0.2, while the unscaled clocks gain the full 0.5.
    c.deltaTime = std::min(unscaledDeltaTime, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += unscaledDeltaTime;
    c.realtimeSinceStartup += unscaledDeltaTime;
    // fixedStep is carried over, as only the fixed loop below advances it.
    routineClock_ = {c.time, c.realtimeSinceStartup, c.frameCount, routineClock_.fixedStep};

    dispatcher_.Drain();
    ForEachSystem([](WorldSystem& s) { s.PreUpdate(); });
    RunPendingStarts();

    fixedAccumulator_ += c.deltaTime;
    const float frameDelta = c.deltaTime;
    // What is left over waits for the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01. The small tolerance lets a sum that rounding left just short of a step
    // still count as one.
    while (c.fixedDeltaTime > 0 && fixedAccumulator_ + 1e-7 >= c.fixedDeltaTime) {
        fixedAccumulator_ -= c.fixedDeltaTime;
        c.inFixedTimeStep = true;
        // Hooks reading deltaTime within a fixed step get the step's length; the frame's own value
        // is put back after each step.
        c.deltaTime = c.fixedDeltaTime;
        c.fixedTime += c.fixedDeltaTime;
        FixedUpdatePass();
        ForEachSystem([&](WorldSystem& s) { s.FixedStep(c.fixedDeltaTime); });
        routineClock_.fixedStep += 1;
        routines_.Tick(RoutineRunner::Phase::Fixed);
        c.inFixedTimeStep = false;
        c.deltaTime = frameDelta;
    }

    // Behaviours woken during the fixed steps get their Start here, before this frame's Update.
    RunPendingStarts();
    UpdatePass();
    routines_.Tick(RoutineRunner::Phase::Update);
    ForEachSystem([](WorldSystem& s) { s.Update(); });
    LateUpdatePass();
    ForEachSystem([](WorldSystem& s) { s.LateUpdate(); });
    ForEachSystem([](WorldSystem& s) { s.Render(); });
    routines_.Tick(RoutineRunner::Phase::EndOfFrame);
    ForEachSystem([](WorldSystem& s) { s.EndOfFrame(); });
    ProcessDestroyQueue();
}

// Walks up to the top because Destroy marks just the object it is given; the descendants are
// marked only when DestroyObjectNow runs.
static bool IsDestroyRequested(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().IsDestroyed()) return true;
    return false;
}

void World::RunPendingStarts() {
    // Starts queued by a Start run in the same pass, after the ones queued before.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        // The behaviour may have been freed since it was queued, in which case there is nothing to
        // start.
        Behaviour* b = pendingStarts_[i].Get();
        if (!b) continue;
        // Cleared even when the Start is skipped below. A behaviour switched off before its Start
        // can then be queued again by its next Enable.
        b->startQueued_ = false;
        if (b->started_ || b->destroying_ || !b->enabled_ || !b->gameObject().activeInHierarchy() ||
            IsDestroyRequested(b->gameObject()))
            continue;
        // Set before the call, so a Start that switches its own behaviour off and on does not
        // queue a second one.
        b->started_ = true;
        Guard("Start", *b, [&] {
            Routine start = b->Start();
            // A Start written as a coroutine returns a routine that still has to be run; a plain
            // one returns an empty routine.
            if (!start.IsEmpty()) b->StartCoroutine(std::move(start));
        });
    }
    pendingStarts_.clear();
}

template <class F>
void World::ForEachBehaviour(F&& f) {
    // Holds off FreeDead, so slots keep their places and a behaviour removed during the pass
    // leaves a null that is skipped. It is a count because a hook may begin another pass inside
    // this one.
    ++passDepth_;
    const std::size_t count = behaviours_.size(); // those added during the pass wait
    for (std::size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours_[i]) f(*b);
    --passDepth_;
}

void World::FixedUpdatePass() {
    ForEachBehaviour([&](Behaviour& b) {
        // enableCalled_ is true only from OnEnable to OnDisable, so this one flag stands for both
        // the behaviour's own switch and its object's active state. The Update and LateUpdate
        // passes use the same test.
        if (b.started_ && b.enableCalled_) Guard("FixedUpdate", b, [&] { b.FixedUpdate(); });
    });
}

void World::UpdatePass() {
    ForEachBehaviour([&](Behaviour& b) {
        if (b.started_ && b.enableCalled_) Guard("Update", b, [&] { b.Update(); });
    });
}

void World::LateUpdatePass() {
    ForEachBehaviour([&](Behaviour& b) {
        if (b.started_ && b.enableCalled_) Guard("LateUpdate", b, [&] { b.LateUpdate(); });
    });
}

// ---- lifecycle ---------------------------------------------------------------------------

void World::Register(Behaviour& b) {
    // Remembering the slot lets Unregister find it without a search; FreeDead renumbers the slots
    // after compacting.
    b.listIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
}

void World::Wake(Behaviour& b) {
    if (b.awoken_) return;
    // Never reset here, so later activations do not repeat Awake. Being set first, it also stops a
    // nested activation from within Awake.
    b.awoken_ = true;
    Guard("Awake", b, [&] { b.Awake(); });
}

void World::Enable(Behaviour& b) {
    if (b.enableCalled_ || !b.enabled_ || b.destroying_) return;
    // Flipped before the hook, as in Disable, so OnEnable and OnDisable alternate even when a hook
    // toggles the behaviour again.
    b.enableCalled_ = true;
    Guard("OnEnable", b, [&] { b.OnEnable(); });
    // OnEnable may just have switched the behaviour off; RunPendingStarts checks its state again
    // before calling Start.
    if (!b.started_) QueueStart(b);
}

void World::Disable(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    Guard("OnDisable", b, [&] { b.OnDisable(); });
}

void World::QueueStart(Behaviour& b) {
    if (b.startQueued_ || b.started_) return;
    b.startQueued_ = true;
    pendingStarts_.emplace_back(&b);
}

// Walks the subtree in hierarchy order and fires the hooks of every object whose
// active-in-hierarchy state changes.
void World::ApplyActive(GameObject& go, bool parentActive) {
    // A template is inactive whatever its own flag says, so activating a tree of templates fires
    // no hooks.
    const bool active = !go.isTemplate_ && go.activeSelf_ && parentActive;
    if (active != go.activeInHierarchy_) {
        go.activeInHierarchy_ = active;
        // By index with the size read each round, as a hook may add components and move the
        // vector's storage.
        for (std::size_t i = 0; i < go.components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
            if (!b || b->destroying_) continue;
            if (active) {
                Wake(*b);
                Enable(*b);
            } else {
                Disable(*b);
            }
            if (!go.activeInHierarchy_ && active)
                return; // a hook deactivated the object again; that call already walked it
        }
        // After the OnDisable hooks, so routines they started on this object are stopped too.
        if (!active) routines_.StopAllOnObject(&go);
    }
    // A snapshot: a hook may reparent children. By index, as the calls below push theirs.
    const std::size_t first = activeChildren_.size();
    const std::vector<Transform*>& children = go.transform_->Children();
    activeChildren_.insert(activeChildren_.end(), children.begin(), children.end());
    // The recursion shares this vector as a stack: a nested call pushes past this end and trims
    // back to it, so entries from first to end stay put even when the storage grows.
    const std::size_t end = activeChildren_.size();
    // The parent state is read anew for each child, since a hook of an earlier child may have
    // deactivated this object.
    for (std::size_t i = first; i < end; ++i)
        ApplyActive(activeChildren_[i]->gameObject(), go.activeInHierarchy_);
    activeChildren_.resize(first);
}

// ---- creation ----------------------------------------------------------------------------

GameObject* World::CreateObjectForBatch(std::string name, bool isTemplate) {
    // No hook runs here. A scene object joins the roots of the active scene and waits for
    // ActivateBatch; a template goes to a list of its own, which FindObjectsOfType does not
    // search.
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), isTemplate));
    GameObject* raw = object.get();
    if (isTemplate) {
        raw->scene_ = TemplateScene;
        templates_.push_back(std::move(object));
    } else {
        raw->scene_ = activeScene_;
        objects_.push_back(std::move(object));
        AddRoot(*raw);
    }
    return raw;
}

GameObject* World::CreateObject(std::string name) {
    GameObject* object = CreateObjectForBatch(std::move(name), false);
    ActivateBatch(*object);
    return object;
}

GameObject* World::CreateTemplateObject(std::string name) {
    return CreateObjectForBatch(std::move(name), true);
}

void World::ActivateBatch(GameObject& root) {
    const Transform* parent = root.transform().parent();
    // An object without a parent counts as having an active one. A copy under an inactive parent
    // stays asleep, and its Awake waits until that parent is activated.
    ApplyActive(root, parent ? parent->gameObject().activeInHierarchy() : true);
}

GameObject* World::CloneWithFields(const GameObject& original) {
    // Taken while in use: a copy started from within this one works with storage of its own.
    std::unique_ptr<TreeCopyScratch> scratch = std::move(copyScratch_);
    if (!scratch) scratch = std::make_unique<TreeCopyScratch>();
    GameObject* copy = CopyTree(*this, original, false, *scratch);
    copyScratch_ = std::move(scratch);
    // Suffixes add up: a copy of "Coin" is "Coin(Clone)", and a copy of that is
    // "Coin(Clone)(Clone)".
    copy->SetName(original.GetName() + "(Clone)");
    return copy;
}

void World::AttachClone(GameObject& copy, Transform* parent) {
    if (!parent) return;
    // The copy has stood among the roots until now, and an object with a parent must not be listed
    // there.
    RemoveRoot(copy);
    copy.transform().Attach(parent, parent->Children().size());
    copy.transform().dirty_ = false;
    copy.transform().MarkDirty();
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent,
                               bool instantiateInWorldSpace) {
    GameObject* copy = CloneWithFields(original);
    // Read before attaching. With instantiateInWorldSpace these values become the world pose: an
    // original at x = 5 under a plain parent at x = 10 stays at 5, where otherwise it would appear
    // at 15.
    const Vector3 p = copy->transform().localPosition_;
    const Quaternion r = copy->transform().localRotation_;
    AttachClone(*copy, parent);
    if (parent && instantiateInWorldSpace) copy->transform().SetPositionAndRotation(p, r);
    ActivateBatch(*copy);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original) {
    return Instantiate(original, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    GameObject* copy = CloneWithFields(original);
    AttachClone(*copy, parent);
    // After attaching, so the pose is not shifted by the parent, and before activation, so Awake
    // and OnEnable already see it.
    copy->transform().SetPositionAndRotation(position, rotation);
    ActivateBatch(*copy);
    return copy;
}

// ---- destruction -------------------------------------------------------------------------

void World::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // A repeated request changes nothing, so an object is queued once. Templates are removed
        // through DestroyImmediate instead.
        if (go->destroyPending_ || go->isTemplate_) return;
        go->destroyPending_ = true;
        destroyQueue_.push_back(go);
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component || component->gameObject().isTemplate_) return;
    if (dynamic_cast<Transform*>(component)) {
        Debug::LogError("a Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->destroying_) return;
        // Takes effect at once: Enable and a pending Start now pass it over, though OnDisable and
        // OnDestroy wait for the queue.
        b->destroying_ = true;
    }
    destroyQueue_.push_back(component);
}

void World::DestroyImmediate(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object); go && go->isTemplate_) {
        DestroyTemplate(*go);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->destroyPending_ = true;
        // An earlier Destroy may have queued the same object; that entry would outlive it.
        std::erase(destroyQueue_, object);
        DestroyObjectNow(*go);
        FreeDead();
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) return;
        std::erase(destroyQueue_, object);
        DestroyComponentNow(*component);
    }
}

void World::ProcessDestroyQueue() {
    // Each entry is popped before its hooks run, and whatever those hooks pass to Destroy is
    // handled in this same loop.
    while (!destroyQueue_.empty()) {
        Object* object = destroyQueue_.front();
        destroyQueue_.pop_front();
        if (auto* go = dynamic_cast<GameObject*>(object))
            DestroyObjectNow(*go);
        else if (auto* component = dynamic_cast<Component*>(object))
            DestroyComponentNow(*component);
    }
    FreeDead();
}

// Lists a tree with parents first and each branch finished before the next: A with children B and
// D, where B holds C, gives A, B, C, D.
static void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) CollectTree(child->gameObject(), out);
}

// Parents before children; each object's components OnDisable, then OnDestroy.
void World::DestroyObjectNow(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The whole tree is marked before the first hook runs, so a hook calling Destroy on one of its
    // objects queues nothing. Older requests for its objects and components leave the queue, as
    // they would point at freed memory.
    for (GameObject* go : tree) {
        go->destroyPending_ = true;
        std::erase(destroyQueue_, static_cast<Object*>(go));
        for (auto& c : go->components_) {
            std::erase(destroyQueue_, static_cast<Object*>(c.get()));
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->destroying_ = true;
        }
    }
    for (GameObject* go : tree) {
        routines_.StopAllOnObject(go);
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Disable(*b);
        // Behaviours whose object was never active have had no Awake, and so get no OnDestroy.
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_)
                Guard("OnDestroy", *b, [&] { b->OnDestroy(); });
        routines_.StopAllOnObject(go); // OnDestroy may have started some
    }
    // A surviving parent must drop the root from its children, and the systems are told of it.
    // Links inside the tree are cut further down.
    if (Transform* parent = root.transform().parent()) {
        root.transform().Detach();
        NoteParentChanged(root.transform(), parent);
    }
    RemoveRoot(root);
    for (GameObject* go : tree) {
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unregister(*b);
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
        // Marked rather than freed, since one of this tree's own hooks may still be on the call
        // stack; FreeDead releases it later.
        go->dead_ = true;
    }
    hasDead_ = true;
}

void World::DestroyComponentNow(Component& component) {
    GameObject& go = component.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->destroying_ = true;
        routines_.StopAllOwnedBy(b);
        Disable(*b);
        if (b->awoken_) Guard("OnDestroy", *b, [&] { b->OnDestroy(); });
        routines_.StopAllOwnedBy(b);
        // Must come before the erase below, which frees the component: the passes would otherwise
        // reach it through its slot.
        Unregister(*b);
    }
    std::erase_if(go.components_, [&](const auto& c) { return c.get() == &component; });
    ++go.componentsVersion_;
}

void World::Unregister(Behaviour& b) {
    // The comparison makes a second call harmless once the slot is null or belongs to another
    // behaviour.
    if (b.listIndex_ < behaviours_.size() && behaviours_[b.listIndex_] == &b)
        behaviours_[b.listIndex_] = nullptr;
}

// Templates are assets: no hooks, no routines; the tree simply goes.
void World::DestroyTemplate(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    root.transform().Detach();
    // Each object of the tree has its own entry in the list, so erasing the root alone would leave
    // its descendants behind.
    std::erase_if(templates_, [&](const auto& t) {
        return std::find(tree.begin(), tree.end(), t.get()) != tree.end();
    });
}

// Freeing waits while a component pass runs: the pass may be inside the very object.
void World::FreeDead() {
    // When a pass blocks the freeing, hasDead_ stays set and a later call does it, at the latest
    // the one closing the frame.
    if (!hasDead_ || passDepth_ > 0) return;
    hasDead_ = false;
    std::erase_if(objects_, [](const auto& o) { return o->dead_; });
    std::erase(behaviours_, nullptr);
    // Compacting moves behaviours down: from A, null, B the last goes from slot 2 to slot 1, and
    // Unregister depends on the stored number.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
}

void World::DestroySceneObjects(int scene) {
    // Gathered first, because DestroyObjectNow takes each one out of roots_. Only the root's scene
    // counts; its descendants go with it.
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_)
        if (root->scene_ == scene) doomed.push_back(root);
    for (GameObject* root : doomed) {
        std::erase(destroyQueue_, static_cast<Object*>(root));
        DestroyObjectNow(*root);
    }
    FreeDead();
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object)
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root objects; keeping its root instead");
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // DestroySceneObjects compares scene numbers, so the tree now outlasts the scene it came from.
    for (GameObject* go : tree) go->scene_ = DontDestroyOnLoadScene;
}

// ---- roots and systems -------------------------------------------------------------------

std::size_t World::RootIndexOf(const GameObject& object) const {
    // For an object that is not a root the result is the number of roots, one past the last valid
    // index.
    const auto it = std::find(roots_.begin(), roots_.end(), &object);
    return std::size_t(it - roots_.begin());
}

void World::SetRootIndex(GameObject& object, std::size_t index) {
    // Removed first, so the index counts the list without the object: moving A to 2 in A, B, C
    // gives B, C, A. Larger indexes put it last.
    RemoveRoot(object);
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + std::ptrdiff_t(index), &object);
}

void World::AddRoot(GameObject& object) {
    roots_.push_back(&object);
}
// Most often the root just added (a copy taking its parent): looked for from the back.
void World::RemoveRoot(GameObject& object) {
    const auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    // A reverse iterator's base lies one past its element, hence the step before converting. An
    // object that is not a root is ignored.
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

void World::ListMoved(Transform& transform) {
    // The stored index doubles as the mark that the transform is listed, so several moves between
    // two takes list it once.
    if (transform.listIndex_ != Transform::Unlisted) return;
    transform.listIndex_ = movedTransforms_.size();
    movedTransforms_.push_back(&transform);
}

void World::UnlistMoved(Transform& transform) {
    const std::size_t index = transform.listIndex_;
    if (index == Transform::Unlisted) return;
    transform.listIndex_ = Transform::Unlisted;
    // The last entry fills the gap, which avoids shifting the rest: removing A from A, B, C leaves
    // C, B, and C's index becomes 0. The order of moves is not kept.
    if (index + 1 != movedTransforms_.size()) {
        movedTransforms_[index] = movedTransforms_.back();
        movedTransforms_[index]->listIndex_ = index;
    }
    movedTransforms_.pop_back();
}

void World::TakeMovedTransforms(std::vector<Transform*>& into) {
    into.clear();
    into.swap(movedTransforms_);
    // Clean again, each is listed by its next move whether or not the taker reads it.
    for (Transform* t : into) {
        t->listIndex_ = Transform::Unlisted;
        t->UpdateWorld();
    }
}

void World::AddSystem(std::unique_ptr<WorldSystem> system) {
    systems_.push_back(std::move(system));
}

// By index: a hook may add a system (the first animator or camera enabled by a
// callback); it joins from the next hook on.
template <class F>
void World::ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

void World::NoteParentChanged(Transform& moved, Transform* oldParent) {
    ++hierarchyEpoch_;
    ForEachSystem([&](WorldSystem& s) { s.OnParentChanged(moved, oldParent); });
}

void World::NoteWidgetMoved(Transform& moved) {
    ForEachSystem([&](WorldSystem& s) { s.OnWidgetMoved(moved); });
}

void World::SetRandomSource(RandomSource* source) {
    random_ = source ? source : &ownRandom_;
}

void World::RaiseApplicationPause(bool paused) {
    ForEachBehaviour([&](Behaviour& b) {
        // Asks for neither a Start nor the enabled flag, unlike the update passes, so a disabled
        // behaviour on an active object is told as well. Quitting follows the same rule.
        if (b.awoken_ && b.gameObject().activeInHierarchy())
            Guard("OnApplicationPause", b, [&] { b.OnApplicationPause(paused); });
    });
    // Subscribers of the event hear of it after the components.
    application_.paused.Invoke(paused);
}

void World::RaiseApplicationQuit() {
    ForEachBehaviour([&](Behaviour& b) {
        if (b.awoken_ && b.gameObject().activeInHierarchy())
            Guard("OnApplicationQuit", b, [&] { b.OnApplicationQuit(); });
    });
    application_.quitting.Invoke();
}

} // namespace engine
