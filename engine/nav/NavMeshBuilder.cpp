/*
 * Turns a triangle soup with optional solid boxes into a tiled Detour navigation mesh.
 * NavBuildInput::AddSolid fills the input beforehand; BuildNavMeshData then checks it, derives one
 * Recast configuration and a tile grid for the whole scene, and marks the walkable triangles.
 * Worker threads run BuildTile over that shared state, each call writing only its own result slot.
 * After the workers have joined, the calling thread alone adds the tiles to one mesh. A failed
 * step ends in a single warning and a null result.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/core/Debug.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

namespace {

// Recast and Detour objects must go back through the library's own free functions, not delete.
// Holding them with these deleters lets BuildTile return early at any stage without leaking.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};

// The only polygon flag: walkable. The default query filter wants some flag set.
constexpr unsigned short WalkFlag = 1;

// Returning the null pointer from here lets a caller log and leave in one statement.
std::unique_ptr<NavMeshData> Fail(const char* step) {
    Debug::LogWarningFormat("Navigation mesh build stopped: {}", step);
    return nullptr;
}

// The shared, read-only part of a build: the triangles with their walkable marks and
// the configuration every tile starts from.
struct BuildShared {
    // References, not copies: the caller's input and settings must outlive every worker that reads
    // them.
    const NavBuildInput& input;
    const NavBuildSettings& settings;
    // One mark per triangle, in the order of input.triangles.
    std::vector<unsigned char> areas;
    // Its bounds cover the whole scene; BuildTile copies it and narrows x and z to one tile, while
    // the y range stays common to all tiles.
    rcConfig base{};
    int tilesX = 0;
    int tilesZ = 0;
};

// One tile's Detour data (owned until handed to the mesh) or why it failed.
struct TileResult {
    // Null data with a null error means an empty tile, which is not a failure. Whoever holds the
    // result must free the data with dtFree until the mesh has accepted it.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    int vertices = 0;
    const char* error = nullptr;
};

// Marks the spans whose walkable top lies inside a solid as blocked. The test point sits
// a little above the span top, so the floor a box rests on is covered while the box's
// own top face stays walkable.
void FillSolid(rcHeightfield& hf, const NavSolid& solid) {
    // The world-aligned box around a possibly rotated solid: its extent on each axis is the sum of
    // the absolute half-axis components. Half axes (1,0,1), (0,1,0) and (-1,0,1) reach 2 from the
    // centre in x and z.
    Vector3 lo = solid.center, hi = solid.center;
    for (const Vector3& a : solid.halfAxes) {
        const Vector3 e(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z));
        lo -= e;
        hi += e;
    }
    // Dividing by the squared length makes the later dot product a coordinate in units of the half
    // axis. For half axis (2,0,0), an offset of 1 in x gives 2 * 0.25 = 0.5, inside; an offset of
    // 3 gives 1.5, outside.
    float inverseLength[3];
    for (int i = 0; i < 3; ++i) {
        const float sq = solid.halfAxes[i].sqrMagnitude();
        if (sq < 1e-12f) return; // a flat plate has no inside to fill
        inverseLength[i] = 1.0f / sq;
    }
    // The column range is clamped to this tile's grid. A solid wholly outside it leaves the first
    // index above the last, so the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / hf.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / hf.cs)));
    const int x1 =
        std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / hf.cs)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / hf.cs)));
    // With cells 0.1 high, a floor at 1.0 is tested at 1.2. A solid whose top is at or below that
    // point does not block the floor.
    const float lift = hf.ch * 2.0f;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            for (rcSpan* s = hf.spans[x + z * hf.width]; s; s = s->next) {
                if (s->area == RC_NULL_AREA) continue;
                const Vector3 p(hf.bmin[0] + (x + 0.5f) * hf.cs,
                                hf.bmin[1] + static_cast<float>(s->smax) * hf.ch + lift,
                                hf.bmin[2] + (z + 0.5f) * hf.cs);
                const Vector3 d = p - solid.center;
                bool inside = true;
                for (int i = 0; i < 3 && inside; ++i)
                    inside =
                        std::fabs(Vector3::Dot(d, solid.halfAxes[i]) * inverseLength[i]) < 1.0f;
                if (inside) s->area = RC_NULL_AREA;
            }
        }
    }
}

// Builds the tile at (tx, tz) from the whole input; Recast skips triangles outside it.
// The tile's grid reaches a border past its edges so erosion and regions see the
// neighbours' geometry and the edges of adjacent tiles meet.
TileResult BuildTile(const BuildShared& shared, int tx, int tz) {
    TileResult result;
    rcConfig cfg = shared.base;
    // Take 84 cells of 0.5 and a border of 4: a tile is 42 wide and the pad is 2, so tile 1 covers
    // 40 to 86 from the scene's corner. That is 46 units, matching the grid width of 84 + 8 = 92
    // cells.
    const float tileSize = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = shared.base.bmin[0] + static_cast<float>(tx) * tileSize - pad;
    cfg.bmin[2] = shared.base.bmin[2] + static_cast<float>(tz) * tileSize - pad;
    cfg.bmax[0] = shared.base.bmin[0] + static_cast<float>(tx + 1) * tileSize + pad;
    cfg.bmax[2] = shared.base.bmin[2] + static_cast<float>(tz + 1) * tileSize + pad;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const NavBuildInput& input = shared.input;
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    const int triangleCount = static_cast<int>(input.triangles.size() / 3);
    // Built with logging and timers off, and local to the call, so concurrent tiles share no
    // context.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        result.error = "out of memory for the heightfield";
        return result;
    }
    if (!rcRasterizeTriangles(&ctx, input.vertices.data(), vertexCount, input.triangles.data(),
                              shared.areas.data(), triangleCount, *solid, cfg.walkableClimb)) {
        result.error = "rasterization failed";
        return result;
    }
    // This needs the rasterized spans, and must come before the compact heightfield, which keeps
    // only spans still marked walkable. The low-hanging filter can make a span walkable again, so
    // it runs ahead of the two filters that only take the mark away.
    for (const NavSolid& s : input.solids) FillSolid(*solid, s);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        result.error = "compact heightfield failed";
        return result;
    }
    // The compact field holds its own copy of what is needed, so the span memory is released
    // early; several tiles may be in progress at once.
    solid.reset();
    if (chf->spanCount == 0) return result; // nothing to stand on here
    // The order matters: erosion pulls the walkable area back from walls by the agent's radius,
    // the distance field measures what remains, and the regions grow from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        result.error = "region partition failed";
        return result;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                      *contours, RC_CONTOUR_TESS_WALL_EDGES)) {
        result.error = "contours failed";
        return result;
    }
    if (contours->nconts == 0) return result;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        result.error = "polygon mesh failed";
        return result;
    }
    if (poly->npolys == 0) return result;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        result.error = "detail mesh failed";
        return result;
    }
    // The polygon mesh carries only area ids, while queries filter on flags. A polygon left with
    // flag 0 would be ignored by the default filter.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;

    // Zeroed, so the fields not set below mean no off-mesh connections, no user ids and layer 0.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour expects these three in world units, so they come from the settings and not from cfg,
    // where the same limits are counted in cells.
    params.walkableHeight = shared.settings.agentHeight;
    params.walkableRadius = shared.settings.agentRadius;
    params.walkableClimb = shared.settings.maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    // Recast removes the border when it builds the contours, so these are the tile's own bounds;
    // cfg.bmin and cfg.bmax still include the pad.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // On success the buffer belongs to the result and outlives the Recast objects freed on return.
    if (!dtCreateNavMeshData(&params, &result.data, &result.size)) {
        result.error = "tile data failed (too many vertices in one tile?)";
        return result;
    }
    result.polygons = poly->npolys;
    result.vertices = poly->nverts;
    return result;
}

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 gives 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds down, so it is exact for powers of two: 8 gives 3. Both 0 and 1 give 0.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}

} // namespace

// Stores a solid twice: as twelve triangles that get rasterized like other geometry, and as the
// box itself, which FillSolid uses to block floors inside it. Triangles alone would describe just
// the shell.
void NavBuildInput::AddSolid(const NavSolid& solid) {
    // Taken before the corners are appended, so the new indices follow the vertices already there.
    const int base = static_cast<int>(vertices.size() / 3);
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p = solid.center;
        // Bit i of the corner number picks the side along half axis i: corner 5, binary 101, is
        // plus on axes 0 and 2 and minus on axis 1.
        for (int i = 0; i < 3; ++i) p += solid.halfAxes[i] * ((corner >> i) & 1 ? 1.0f : -1.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    // Each face as two triangles; the winding is fixed below against the outward normal,
    // so mirrored scales still give upward-facing tops (Recast's walkable test uses it).
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            const int bit = side << axis;
            // Walks around the face by changing one bit at a time. Axis 0, side 1 gives corners 1,
            // 3, 7, 5; side 0 gives 0, 2, 6, 4, whose normal points the same way, so for
            // right-handed axes the check below reorders it to 0, 4, 6, 2.
            int quad[4] = {bit, bit | (1 << u), bit | (1 << u) | (1 << v), bit | (1 << v)};
            const Vector3 outward = solid.halfAxes[axis] * (side ? 1.0f : -1.0f);
            auto at = [&](int c) {
                return Vector3(vertices[(base + c) * 3], vertices[(base + c) * 3 + 1],
                               vertices[(base + c) * 3 + 2]);
            };
            const Vector3 normal =
                Vector3::Cross(at(quad[1]) - at(quad[0]), at(quad[2]) - at(quad[0]));
            if (Vector3::Dot(normal, outward) < 0.0f) std::swap(quad[1], quad[3]);
            triangles.insert(triangles.end(), {base + quad[0], base + quad[1], base + quad[2],
                                               base + quad[0], base + quad[2], base + quad[3]});
        }
    }
    solids.push_back(solid);
}

// Returns null on failure and then leaves the report untouched. A worker count of zero or less
// means one per hardware thread. The call blocks until every tile is done.
std::unique_ptr<NavMeshData> BuildNavMeshData(const NavBuildInput& input,
                                              const NavBuildSettings& settings,
                                              NavBuildReport* report, int workers) {
    const auto started = std::chrono::steady_clock::now();
    if (input.empty()) return Fail("no geometry");
    // Written as negated comparisons so that a NaN cell size or agent height is rejected too.
    if (!(settings.cellSize > 0.0f) || !(settings.agentHeight > 0.0f) ||
        settings.agentRadius < 0.0f)
        return Fail("cell size and agent height must be positive");

    BuildShared shared{input, settings, {}, {}, 0, 0};
    // An alias into the shared state: what is set through it is what the tiles copy, so it must be
    // complete before the workers start.
    rcConfig& cfg = shared.base;
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight();
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Rounding goes against the agent: height and radius up, climb down. With ch 0.3 and cs 0.2, a
    // height of 2 becomes 7 cells, a climb of 0.4 becomes 1 and a radius of 0.5 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(std::max(0.0f, settings.maxClimb) / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Erosion can use up walkableRadius cells at the rim of the padded grid; three more remain
    // between that and the tile's edge.
    cfg.borderSize = cfg.walkableRadius + 3;
    // Converts 12 world units to cells: 24 at a cell size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most six vertices per polygon, so a larger value would make the tile data
    // step fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    const int triangleCount = static_cast<int>(input.triangles.size() / 3);
    // Tight bounds, widened below in y only. With a lowest vertex at y = 0 and ch 0.2 the base
    // becomes -0.196; that surface rounds up to one cell and lands at 0.004.
    rcCalcBounds(input.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Recast rounds span tops up to the next cell. With the grid base on a cell boundary,
    // float noise puts a floor at y = 0 a whole cell high; a base just above the
    // boundary keeps surfaces at whole cells where they are (a millimetre high).
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / cfg.ch) - 1.0f) * cfg.ch + cfg.ch * 0.02f;
    // Headroom over the highest surface, so its clearance is not cut by the box's lid.
    cfg.bmax[1] += settings.agentHeight;
    int gridWidth = 0, gridDepth = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridWidth, &gridDepth);
    if (gridWidth <= 0 || gridDepth <= 0 || gridWidth > 0xffff || gridDepth > 0xffff)
        return Fail("the scene does not fit the grid at this cell size");
    // Both sizes are at least 1 here, so perSide is too and the division is valid. Splitting the
    // longest side evenly avoids a thin last tile: if TileCells were 100, a side of 250 would give
    // 3 tiles of 84 cells, not 100, 100 and 50.
    const int longest = std::max(gridWidth, gridDepth);
    const int perSide = (longest + TileCells - 1) / TileCells;
    cfg.tileSize = (longest + perSide - 1) / perSide;
    shared.tilesX = (gridWidth + cfg.tileSize - 1) / cfg.tileSize;
    shared.tilesZ = (gridDepth + cfg.tileSize - 1) / cfg.tileSize;
    const int tileCount = shared.tilesX * shared.tilesZ;

    // Tile and polygon indices share 22 bits. Five tiles round up to 8, which takes 3 bits and
    // leaves 19, or 524288 polygons per tile. The limit of 12 bits allows 4096 tiles and keeps 10
    // bits for polygons.
    const unsigned tileBits = Log2(NextPow2(static_cast<unsigned>(tileCount)));
    if (tileBits > 12) return Fail("too many tiles: raise the cell size");
    dtNavMeshParams meshParams{};
    rcVcopy(meshParams.orig, cfg.bmin);
    meshParams.tileWidth = meshParams.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits); // Detour's 32-bit refs keep 10 bits of salt

    // Starts at zero, the null area, because the marking call sets only triangles within the slope
    // limit and leaves the others as they are.
    shared.areas.assign(static_cast<std::size_t>(triangleCount), 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.vertices.data(), vertexCount,
                            input.triangles.data(), triangleCount, shared.areas.data());

    // Sized up front so that workers can write separate elements without a lock and without the
    // storage moving.
    std::vector<TileResult> tiles(static_cast<std::size_t>(tileCount));
    // Hands out each tile index once, so slow tiles do not hold up the other workers. Indices run
    // along x first: with 3 tiles in x, index 5 is tile (2, 1).
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < tileCount; i = next++)
            tiles[static_cast<std::size_t>(i)] =
                BuildTile(shared, i % shared.tilesX, i / shared.tilesX);
    };
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const int threadCount = std::min(tileCount, workers > 0 ? workers : static_cast<int>(hardware));
    {
        // The calling thread works as well, so one thread fewer is started, and none for a single
        // tile. The jthreads join at the end of this block; the results must not be read before
        // that.
        std::vector<std::jthread> pool;
        for (int i = 1; i < threadCount; ++i) pool.emplace_back(work);
        work();
    }

    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    const char* error =
        !mesh || dtStatusFailed(mesh->init(&meshParams)) ? "mesh init failed" : nullptr;
    NavBuildReport built;
    // Keeps going after an error, because the remaining buffers still have to be freed. The first
    // error found is the one reported.
    for (TileResult& t : tiles) {
        error = error ? error : t.error;
        if (!t.data) continue;
        // DT_TILE_FREE_DATA passes the buffer to the mesh only if addTile succeeds; otherwise it
        // is still ours and is freed in the else branch.
        if (!error &&
            dtStatusSucceed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            built.polygons += t.polygons;
            built.vertices += t.vertices;
            ++built.tiles;
        } else {
            dtFree(t.data);
            error = error ? error : "adding a tile failed";
        }
    }
    // Returning here destroys the mesh together with the tiles it has already taken over.
    if (error) return Fail(error);
    if (built.tiles == 0) return Fail("nothing walkable");
    built.gridWidth = gridWidth;
    built.gridDepth = gridDepth;
    built.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (report) *report = built;
    // release() ends this function's ownership, so the deleter no longer frees the mesh.
    return std::make_unique<NavMeshData>(mesh.release(), settings, built);
}

} // namespace engine
