// engine/nav/NavMeshBuilder.h
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class NavMeshData;

// How the walkable surface is carved for one kind of agent. Distances are metres,
// the slope is degrees; the cell height follows the cell size (half of it).
struct NavBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float maxClimb = 0.3f;
    float maxSlope = 45.0f;
    float cellSize = 0.1f;

    float cellHeight() const { return cellSize * 0.5f; }
};

// A closed box in world space: its centre and three half-extent vectors (the local
// axes scaled by the half size). Its faces are rasterized and its inside is solid,
// so the floor under a shelf is not left as a walkable pocket inside it.
struct NavSolid {
    Vector3 center;
    Vector3 halfAxes[3];
};

// Triangle soup plus the solids it came from, gathered from the scene's colliders.
struct NavBuildInput {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per triangle
    std::vector<NavSolid> solids;

    void AddSolid(const NavSolid& solid); // its 12 triangles, wound outwards, and the volume
    bool empty() const { return triangles.empty(); }
};

// What a build made and what it cost, for logs and the benchmark.
struct NavBuildReport {
    int gridWidth = 0; // cells
    int gridDepth = 0;
    int tiles = 0;
    int polygons = 0;
    int vertices = 0;
    double milliseconds = 0;
};

// Runs the voxel pipeline over the input and returns the mesh with its query, or null
// when nothing walkable is left (the reason goes to the log). The area is cut into
// square tiles of at most TileCells cells a side, built side by side on `workers`
// threads (0: one per hardware thread) and joined before this returns, so the result
// is the same whatever the thread count.
inline constexpr int TileCells = 128;
std::unique_ptr<NavMeshData> BuildNavMeshData(const NavBuildInput& input,
                                              const NavBuildSettings& settings,
                                              NavBuildReport* report = nullptr, int workers = 0);

} // namespace engine
