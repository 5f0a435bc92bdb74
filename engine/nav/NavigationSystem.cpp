/*
 * Keeps the world's agents and surfaces in two lists of plain pointers sorted by instance id,
 * which it does not own. Update ticks the enabled agents in that order, while Locate and
 * SamplePosition walk the surfaces, the first stopping at a match and the second comparing them
 * all.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {

// Binary search needs the list already sorted by id: adding id 5 to 3, 7, 9 puts it before 7.
// Adding an item twice finds the item itself and changes nothing.
template <class T>
void InsertByCreation(std::vector<T*>& list, T& item) {
    const auto at = std::lower_bound(list.begin(), list.end(), &item, [](const T* a, const T* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == list.end() || *at != &item) list.insert(at, &item);
}

// Keeps the order of the rest, which InsertByCreation relies on; an item not in the list is no
// error.
template <class T>
void Erase(std::vector<T*>& list, const T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

} // namespace

// The system learns its world here, on each call; until the first one, Update has no clock to read
// and returns at once.
NavigationSystem& NavigationSystem::Of(World& world) {
    NavigationSystem& system = world.GetOrAddSystem<NavigationSystem>();
    system.world_ = &world;
    return system;
}

void NavigationSystem::Update() {
    if (!world_) return;
    const float dt = world_->clock().deltaTime;
    // Index loop: an agent never adds or removes agents while it moves, but stay safe.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i]; agent->isActiveAndEnabled()) agent->Tick(dt);
}

NavMeshSurface* NavigationSystem::Locate(const Vector3& point, float reach, NavPoint& out) const {
    for (NavMeshSurface* surface : surfaces_) {
        if (!surface->isActiveAndEnabled() || !surface->hasNavMesh()) continue;
        // These are half sizes: a reach of 0.5 and an agent height of 2 search a box 1 wide and 4
        // tall. The first surface that answers wins, even if a later one is nearer.
        const Vector3 box(reach, surface->data()->settings().agentHeight, reach);
        if (surface->data()->FindNearest(point, box, out)) return surface;
    }
    return nullptr;
}

bool NavigationSystem::SamplePosition(const Vector3& point, float maxDistance,
                                      NavMeshHit& hit) const {
    bool found = false;
    for (NavMeshSurface* surface : surfaces_) {
        Vector3 p;
        if (!surface->isActiveAndEnabled() || !surface->SamplePosition(point, maxDistance, p))
            continue;
        const float d = Vector3::Distance(p, point);
        // hit.distance is read only once found is set, so what the caller left in it does not
        // matter. The strict comparison gives ties to the earlier surface: distances 0.8, 0.5, 0.5
        // pick the second.
        if (!found || d < hit.distance) {
            hit = {p, d, surface};
            found = true;
        }
    }
    return found;
}

void NavigationSystem::Add(NavMeshAgent& agent) {
    InsertByCreation(agents_, agent);
}
void NavigationSystem::Remove(NavMeshAgent& agent) {
    Erase(agents_, agent);
}
void NavigationSystem::Add(NavMeshSurface& surface) {
    InsertByCreation(surfaces_, surface);
}
void NavigationSystem::Remove(NavMeshSurface& surface) {
    Erase(surfaces_, surface);
}

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
    ComponentRegistry::Register<NavMeshModifier>("NavMeshModifier");
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine
