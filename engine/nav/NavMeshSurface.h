// engine/nav/NavMeshSurface.h
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

// The walkable area of the active scene for one kind of agent, built from the scene's
// colliders: the tops of solid colliders are floor, whatever stands on them blocks.
// Built at Start unless already built; BuildNavMesh rebuilds it at once (the store
// rebuilds after furniture moves). Agents on it notice a rebuild on their next update,
// find themselves on the new mesh and search their path again.
class NavMeshSurface final : public Behaviour {
public:
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float maxClimb = 0.3f;
    float maxSlope = 45.0f;
    float cellSize = 0.1f;
    int layerMask = ~0;
    bool buildOnStart = true;

    NavMeshSurface();
    ~NavMeshSurface() override;

    // Replaces the mesh with one built from the scene as it is now; false (and no mesh)
    // when nothing walkable was found.
    bool BuildNavMesh();
    void RemoveData();

    bool hasNavMesh() const { return data_ != nullptr; }
    const NavMeshData* data() const { return data_.get(); }
    // Changes with every build and removal, so agents can tell their mesh went stale.
    std::uint32_t version() const { return version_; }
    NavBuildSettings settings() const;

    // The nearest point of the mesh within maxDistance of the point.
    bool SamplePosition(const Vector3& point, float maxDistance, Vector3& hit) const;

    void Reflect(FieldVisitor& v) override;

protected:
    void Awake() override;
    Routine Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NavMeshData> data_;
    std::uint32_t version_ = 0;
};

} // namespace engine
