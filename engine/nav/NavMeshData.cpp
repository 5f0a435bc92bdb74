/*
 * Wraps a Detour mesh and one query over it behind the engine's vector types. The constructor
 * takes ownership of the mesh and binds the query to it; lookups then share one filter, and a
 * polygon found by FindNearest can be handed to HeightAt.
 */
#include "engine/nav/NavMeshData.h"

#include <cmath>
#include <stdexcept>
#include <type_traits>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace engine {

static_assert(std::is_same_v<dtPolyRef, NavPolyRef>,
              "the system Detour is built with 32-bit polygon references");

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavBuildSettings& settings,
                         const NavBuildReport& report)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()),
      settings_(settings), report_(report) {
    // A destructor does not run when its constructor throws, so both Detour objects are freed here
    // and the caller must not free the mesh again.
    if (!query_ || dtStatusFailed(query_->init(mesh_, MaxSearchNodes))) {
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
        throw std::runtime_error("navigation query could not be set up");
    }
}

NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMeshData::FindNearest(const Vector3& point, const Vector3& halfExtents,
                              NavPoint& out) const {
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3];
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when it finds no polygon, so the status alone
    // does not prove a hit.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest)) ||
        ref == 0)
        return false;
    // Detour clamps the box to each tile's bounds before testing, so a box wholly under
    // or over a tile still finds its polygons; hold the result to the box asked for.
    const float slack = 1e-3f;
    // With a half height of 2, a floor 5 below the point is refused, as 5 > 2.001, and out stays
    // untouched.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(nearest[i] - center[i]) > extents[i] + slack) return false;
    out.poly = ref;
    out.position = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavMeshData::HeightAt(NavPolyRef poly, const Vector3& point, float& height) const {
    const float p[3] = {point.x, point.y, point.z};
    return dtStatusSucceed(query_->getPolyHeight(poly, p, &height));
}

} // namespace engine
