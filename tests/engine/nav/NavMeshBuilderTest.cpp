// The voxel build on hand-made solids, without the scene around it.
#include <gtest/gtest.h>

#include <cmath>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

using namespace engine;

namespace {

NavSolid Box(const Vector3& center, const Vector3& size) {
    return {center, {{size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, size.z * 0.5f}}};
}

// A 20 x 20 floor whose top is at y = 0.
NavBuildInput Floor() {
    NavBuildInput input;
    input.AddSolid(Box({0, -0.5f, 0}, {20, 1, 20}));
    return input;
}

bool Nearest(const NavMeshData& mesh, const Vector3& p, NavPoint& out, float reach = 3.0f) {
    return mesh.FindNearest(p, {reach, 2.0f, reach}, out);
}

TEST(NavMeshBuilder, FloorTopIsWalkableAtItsHeightAndShrunkByTheAgentRadius) {
    const NavBuildSettings settings;
    const auto mesh = BuildNavMeshData(Floor(), settings);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->report().polygons, 0);

    NavPoint p;
    ASSERT_TRUE(Nearest(*mesh, {2, 0.5f, 3}, p));
    EXPECT_NEAR(p.position.x, 2, 1e-4);
    EXPECT_NEAR(p.position.z, 3, 1e-4);
    EXPECT_NEAR(p.position.y, 0, 0.01f) << "a floor at a whole cell is not lifted a cell";
    EXPECT_FALSE(mesh->FindNearest({0, -1.2f, 0}, {0.5f, 0.5f, 0.5f}, p))
        << "the underside is not floor";

    // Past the floor's edge the nearest point is one agent radius inside it.
    ASSERT_TRUE(Nearest(*mesh, {12, 0, 0}, p));
    EXPECT_NEAR(p.position.x, 10 - settings.agentRadius, settings.cellSize * 1.5f);
}

TEST(NavMeshBuilder, ASolidOnTheFloorLeavesNoWalkablePocketInside) {
    // A shelf taller than an agent: rasterizing only its faces would leave the floor
    // inside it walkable, an island agents could be sent to.
    NavBuildInput input = Floor();
    input.AddSolid(Box({0, 1.5f, 0}, {4, 3, 1}));
    const NavBuildSettings settings;
    const auto mesh = BuildNavMeshData(input, settings);
    ASSERT_TRUE(mesh);

    NavPoint p;
    ASSERT_TRUE(Nearest(*mesh, {0.5f, 0, 0.1f}, p));
    EXPECT_NEAR(p.position.y, 0, 0.15f);
    EXPECT_GE(std::fabs(p.position.z), 0.5f + settings.agentRadius - settings.cellSize * 1.5f)
        << "nearest floor is outside the shelf, clear by the agent radius";
    // The shelf's top is a surface of its own, above the floor.
    ASSERT_TRUE(mesh->FindNearest({0, 3.2f, 0}, {0.2f, 0.4f, 0.2f}, p));
    EXPECT_NEAR(p.position.y, 3, 0.15f);
}

TEST(NavMeshBuilder, TopFacesAreWalkableWhateverTheWindingOfTheBox) {
    // Mirrored and rotated axes turn the corner order inside out; the build must still
    // see the top face as facing up.
    const Vector3 c(0, -0.5f, 0);
    const NavSolid cases[] = {
        {c, {{10, 0, 0}, {0, 0.5f, 0}, {0, 0, 10}}},
        {c, {{-10, 0, 0}, {0, 0.5f, 0}, {0, 0, 10}}},
        {c, {{10, 0, 0}, {0, -0.5f, 0}, {0, 0, 10}}},
        {c, {{0, 0, 10}, {10, 0, 0}, {0, 0.5f, 0}}},
    };
    for (const NavSolid& solid : cases) {
        NavBuildInput input;
        input.AddSolid(solid);
        const auto mesh = BuildNavMeshData(input, {});
        ASSERT_TRUE(mesh) << solid.halfAxes[0].x << " " << solid.halfAxes[1].y;
        NavPoint p;
        ASSERT_TRUE(Nearest(*mesh, {1, 0.3f, 1}, p));
        EXPECT_NEAR(p.position.y, 0, 0.15f);
    }
}

TEST(NavMeshBuilder, RotatedBoxBlocksItsOwnFootprint) {
    // A 6 x 0.6 board turned 45 degrees: its diagonal is blocked, the corners of its
    // bounding box are not.
    NavBuildInput input = Floor();
    const float h = 3.0f * 0.70710678f;
    input.AddSolid(
        {{0, 1, 0}, {{h, 0, h}, {0, 1, 0}, {-0.3f * 0.70710678f, 0, 0.3f * 0.70710678f}}});
    const auto mesh = BuildNavMeshData(input, {});
    ASSERT_TRUE(mesh);
    NavPoint p;
    ASSERT_TRUE(Nearest(*mesh, {1.5f, 0, 1.5f}, p));
    EXPECT_GT(Vector3::Distance(p.position, {1.5f, p.position.y, 1.5f}), 0.4f);
    ASSERT_TRUE(Nearest(*mesh, {1.5f, 0, -1.5f}, p));
    EXPECT_LT(Vector3::Distance(p.position, {1.5f, p.position.y, -1.5f}), 1e-3f);
}

TEST(NavMeshBuilder, StepsUpToTheClimbAreJoinedAndHigherOnesAreNot) {
    struct Case {
        float step;
        bool joined;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        NavBuildInput input = Floor();
        input.AddSolid(Box({5, c.step * 0.5f, 0}, {6, c.step, 6}));
        const auto mesh = BuildNavMeshData(input, {});
        ASSERT_TRUE(mesh);
        NavPoint low, high;
        ASSERT_TRUE(Nearest(*mesh, {-5, 0, 0}, low));
        ASSERT_TRUE(mesh->FindNearest({5, c.step, 0}, {0.2f, 0.2f, 0.2f}, high));
        EXPECT_NEAR(high.position.y, c.step, 0.1f);

        dtPolyRef path[256];
        int count = 0;
        ASSERT_TRUE(dtStatusSucceed(mesh->query().findPath(low.poly, high.poly, &low.position.x,
                                                           &high.position.x, &mesh->filter(), path,
                                                           &count, 256)));
        EXPECT_EQ(count > 0 && path[count - 1] == high.poly, c.joined) << "step " << c.step;
    }
}

TEST(NavMeshBuilder, TilesJoinAndTheResultDoesNotDependOnTheThreadCount) {
    // 20 m at 0.1 m cells is two tiles a side; the route below crosses both seams.
    NavBuildInput input = Floor();
    input.AddSolid(Box({0, 1, 0}, {6, 2, 1}));
    NavBuildReport one, many;
    const auto a = BuildNavMeshData(input, {}, &one, 1);
    const auto b = BuildNavMeshData(input, {}, &many, 4);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(one.tiles, 4);
    EXPECT_EQ(one.tiles, many.tiles);
    EXPECT_EQ(one.polygons, many.polygons);
    EXPECT_EQ(one.vertices, many.vertices);

    NavPoint from, to;
    ASSERT_TRUE(Nearest(*a, {-3, 0, -4}, from));
    ASSERT_TRUE(Nearest(*a, {3, 0, 4}, to));
    dtPolyRef path[256];
    int count = 0;
    ASSERT_TRUE(dtStatusSucceed(a->query().findPath(
        from.poly, to.poly, &from.position.x, &to.position.x, &a->filter(), path, &count, 256)));
    ASSERT_GT(count, 0);
    EXPECT_EQ(path[count - 1], to.poly) << "a complete path across the tile seams";
}

TEST(NavMeshBuilder, NothingToBuildGivesNoMeshAndSaysWhy) {
    LogCapture log;
    EXPECT_FALSE(BuildNavMeshData({}, {}));
    EXPECT_TRUE(log.Contains("no geometry"));

    NavBuildInput wall; // a thin wall on its own: its top is narrower than an agent
    wall.AddSolid({{0, 1, 0}, {{0, 0, 0.1f}, {3, 0, 0}, {0, 1, 0}}});
    log.Clear();
    EXPECT_FALSE(BuildNavMeshData(wall, {}));
    EXPECT_TRUE(log.Contains("Navigation mesh build stopped"));
}

} // namespace
