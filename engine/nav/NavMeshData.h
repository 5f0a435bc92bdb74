// engine/nav/NavMeshData.h
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuilder.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

using NavPolyRef = std::uint32_t; // Detour's 32-bit polygon reference

// A point on the mesh and the polygon it lies on.
struct NavPoint {
    NavPolyRef poly = 0;
    Vector3 position;
};

// One built navigation mesh with the query object every agent on it shares. Agents
// run one after another on the main thread, so a single query (and its node pool) is
// enough; it is scratch state, which is why the const accessors hand it out.
class NavMeshData final {
public:
    static constexpr int MaxSearchNodes = 4096;

    NavMeshData(dtNavMesh* mesh, const NavBuildSettings& settings, const NavBuildReport& report);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // The nearest polygon within a box of the given half size around the point.
    bool FindNearest(const Vector3& point, const Vector3& halfExtents, NavPoint& out) const;
    // The mesh height under a point on a polygon; false when the point is not over it.
    bool HeightAt(NavPolyRef poly, const Vector3& point, float& height) const;

    dtNavMesh& mesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }
    const NavBuildSettings& settings() const { return settings_; }
    const NavBuildReport& report() const { return report_; }

private:
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    std::unique_ptr<dtQueryFilter> filter_;
    NavBuildSettings settings_;
    NavBuildReport report_;
};

} // namespace engine
