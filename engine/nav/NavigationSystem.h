// engine/nav/NavigationSystem.h
#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class World;

// A point found on one of the world's navigation meshes.
struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    NavMeshSurface* surface = nullptr;
};

// Moves the world's agents once a frame, after the components' Update and the routines,
// with the frame's scaled delta time. Agents run in creation order, so a frame's moves
// do not depend on the order components happened to wake in.
class NavigationSystem final : public WorldSystem {
public:
    static NavigationSystem& Of(World& world);

    void Update() override;

    // The nearest point within maxDistance on any enabled surface with a mesh.
    bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const;
    // The first enabled surface (in creation order) with a polygon within `reach`
    // sideways and an agent height up or down of the point.
    NavMeshSurface* Locate(const Vector3& point, float reach, NavPoint& out) const;

    const std::vector<NavMeshAgent*>& agents() const { return agents_; }
    const std::vector<NavMeshSurface*>& surfaces() const { return surfaces_; }

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Add(NavMeshSurface& surface);
    void Remove(NavMeshSurface& surface);

    World* world_ = nullptr;
    std::vector<NavMeshAgent*> agents_;     // by instance id, that is creation order
    std::vector<NavMeshSurface*> surfaces_; // likewise
};

// Makes NavMeshSurface, NavMeshModifier and NavMeshAgent known to scene files.
void RegisterNavComponents();

} // namespace engine
