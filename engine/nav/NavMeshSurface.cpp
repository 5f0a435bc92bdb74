/*
 * Turns the component's fields into build settings, gathers the active scene's geometry through
 * the layer mask and keeps the mesh built from it. Awake enters the surface in the world's
 * NavigationSystem and OnDestroy takes it out, so lookups across surfaces can reach it in between.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

NavBuildSettings NavMeshSurface::settings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxClimb = maxClimb;
    s.maxSlope = maxSlope;
    s.cellSize = cellSize;
    return s;
}

bool NavMeshSurface::BuildNavMesh() {
    World& world = gameObject().world();
    NavGatherFilter filter;
    filter.scene = world.activeScene();
    filter.layerMask = layerMask;
    const NavBuildInput input = GatherNavGeometry(world, filter);
    // The old mesh lives until the new one is ready and is then destroyed, even when the result is
    // null, so pointers taken from data() do not survive this line. The version moves on in both
    // cases.
    data_ = BuildNavMeshData(input, settings());
    ++version_;
    return data_ != nullptr;
}

void NavMeshSurface::RemoveData() {
    data_.reset();
    ++version_;
}

// FindNearest searches a cube, so the distance test trims it to a sphere: with maxDistance 1, a
// point offset by (0.8, 0, 0.8) fits the cube but lies 1.13 away and is refused.
bool NavMeshSurface::SamplePosition(const Vector3& point, float maxDistance, Vector3& hit) const {
    NavPoint found;
    if (!data_ || maxDistance < 0.0f ||
        !data_->FindNearest(point, Vector3::one * maxDistance, found) ||
        Vector3::Distance(found.position, point) > maxDistance)
        return false;
    hit = found.position;
    return true;
}

void NavMeshSurface::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("maxClimb", maxClimb);
    v("maxSlope", maxSlope);
    v("cellSize", cellSize);
    v("layerMask", layerMask);
    v("buildOnStart", buildOnStart);
}

void NavMeshSurface::Awake() {
    NavigationSystem::Of(gameObject().world()).Add(*this);
}

Routine NavMeshSurface::Start() {
    if (buildOnStart && !data_) BuildNavMesh();
    return {};
}

void NavMeshSurface::OnDestroy() {
    NavigationSystem::Of(gameObject().world()).Remove(*this);
}

} // namespace engine
