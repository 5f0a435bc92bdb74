// Agents walking a small store: arrival, obstacles, rebuilds, partial paths.
#include <gtest/gtest.h>

#include <cmath>

#include "NavStore.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavigationSystem.h"

using namespace navtest;

namespace {

// Leaves height out, so a small difference between the mesh and the requested point does not count
// as distance.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, 0, a.z - b.z).magnitude();
}

// True when the straight segment a-b passes within `clearance` of the box's footprint.
bool SegmentHitsFootprint(Vector3 a, Vector3 b, const Vector3& center, const Vector3& size,
                          float clearance) {
    // Half the box size, widened on each side: a 12 x 1 shelf with a clearance of 0.25 becomes
    // 6.25 by 0.75 from the centre.
    const float hx = size.x * 0.5f + clearance, hz = size.z * 0.5f + clearance;
    // Checks 65 evenly spaced points, so a 16 m leg is sampled every 0.25 m, finer than the boxes
    // tested here. When a and b are equal the samples coincide and this becomes a plain point
    // test, which the walking checks use.
    for (int i = 0; i <= 64; ++i) {
        const Vector3 p = Vector3::LerpUnclamped(a, b, i / 64.0f);
        // The comparison is strict, so a path that only touches the widened edge does not count as
        // a hit.
        if (std::fabs(p.x - center.x) < hx && std::fabs(p.z - center.z) < hz) return true;
    }
    return false;
}

bool PathHitsFootprint(const std::vector<Vector3>& corners, const Vector3& center,
                       const Vector3& size, float clearance) {
    // Starts at 1 to pair each corner with the one before it. Fewer than two corners form no
    // segment and give false, so callers assert that there is a path first.
    for (std::size_t i = 1; i < corners.size(); ++i)
        if (SegmentHitsFootprint(corners[i - 1], corners[i], center, size, clearance)) return true;
    return false;
}

// GoogleTest constructs a new fixture for each test, so the store, its surface and its agents do
// not carry over from one test to the next.
class NavAgentTest : public ::testing::Test, public NavStore {};

// ShelfA covers x from -8 to 4 at z = -2 and ShelfB covers x from -4 to 8 at z = 2. The straight
// line from start to target runs through both, so a direct walk would fail the footprint checks.
TEST_F(NavAgentTest, WalksAroundShelvesAndStopsExactlyOnTheTarget) {
    const Vector3 shelfSize(12, 2, 1);
    AddShelf("ShelfA", -2, -2, shelfSize.x, shelfSize.z);
    AddShelf("ShelfB", 2, 2, shelfSize.x, shelfSize.z);
    ASSERT_TRUE(surface->BuildNavMesh());

    NavMeshAgent* agent = AddAgent({-6, 0, -6});
    const Vector3 target(6, 0, 6);
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_TRUE(agent->pathPending()) << "the search waits for the navigation update";
    EXPECT_FALSE(Arrived(*agent));
    // SetDestination only queues the request. The path, its status and its corners are meaningful
    // after this step has run the search.
    h.Step();
    ASSERT_FALSE(agent->pathPending());
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);

    const std::vector<Vector3> corners = agent->PathCorners();
    ASSERT_GE(corners.size(), 4u) << "a zigzag around two shelves";
    EXPECT_FALSE(PathHitsFootprint(corners, {-2, 0, -2}, shelfSize, 0.25f));
    EXPECT_FALSE(PathHitsFootprint(corners, {2, 0, 2}, shelfSize, 0.25f));
    // Summing the legs shows that remainingDistance follows the path around the shelves. The
    // straight line is about 17 m, and the route has to be over a metre longer.
    float along = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        along += Vector3::Distance(corners[i - 1], corners[i]);
    EXPECT_NEAR(agent->remainingDistance(), along, 1e-3f);
    EXPECT_GT(along, Vector3::Distance({-6, 0, -6}, target) + 1.0f);

    // Read just before the walk, so that the first measured displacement covers a single frame.
    Vector3 last = agent->transform().position();
    float fastest = 0;
    bool hitShelf = false;
    const bool arrived = WalkToEnd(*agent, 3000, [&] {
        const Vector3 p = agent->transform().position();
        // Speed is measured from the distance actually moved, so a mismatch between velocity() and
        // the real motion would show.
        fastest = std::max(fastest, Vector3::Distance(p, last) / h.FrameTime());
        last = p;
        hitShelf |= SegmentHitsFootprint(p, p, {-2, 0, -2}, shelfSize, 0.0f) ||
                    SegmentHitsFootprint(p, p, {2, 0, 2}, shelfSize, 0.0f);
    });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(hitShelf);
    EXPECT_LE(fastest, agent->speed * 1.001f);
    EXPECT_GT(fastest, agent->speed * 0.9f) << "long legs reach full speed";
    EXPECT_LT(Vector3::Distance(agent->transform().position(), target), 0.01f);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    // Arrival drops the path, which is why the distance left reads exactly 0 afterwards.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    h.Step(10);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), target), 0.01f) << "stays put";
}

// Starting at x = -5 with a target at x = 5, the agent should end at 5 without a stopping distance
// and near 3.5 with 1.5.
TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkThatFarAlongThePath) {
    ASSERT_TRUE(surface->BuildNavMesh());
    for (const float stop : {0.0f, 1.5f}) {
        NavMeshAgent* agent = AddAgent({-5, 0, 0});
        agent->stoppingDistance = stop;
        ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
        ASSERT_TRUE(WalkToEnd(*agent)) << stop;
        EXPECT_NEAR(FlatDistance(agent->transform().position(), {5, 0, 0}), stop, 0.01f);
        EXPECT_LE(agent->remainingDistance(), stop);
        EXPECT_EQ(agent->velocity(), Vector3::zero);
        // Destroy takes effect during the next step, so that step has to run before the second
        // round adds its own agent.
        Destroy(agent->gameObject());
        h.Step();
    }
}

TEST_F(NavAgentTest, AcceleratesFromRestAndBrakesIntoTheEnd) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    h.Step();
    // After one frame from rest the speed is a single frame's worth of acceleration, which shows
    // that the agent does not jump to full speed.
    EXPECT_NEAR(agent->velocity().magnitude(), agent->acceleration * h.FrameTime(), 1e-4f);
    std::vector<float> speeds;
    ASSERT_TRUE(WalkToEnd(*agent, 3000, [&] { speeds.push_back(agent->velocity().magnitude()); }));
    // Guards the index below: with fewer than three samples, size() - 3 would wrap around.
    ASSERT_GE(speeds.size(), 10u);
    // The last frames before the stop slow down instead of halting from full speed.
    const float beforeStop = speeds[speeds.size() - 3];
    EXPECT_LT(beforeStop, agent->speed * 0.5f);
    // Neighbouring samples may differ by at most one frame of acceleration. The last sample is
    // left out because the final stop may drop the remaining speed at once. Writing i + 1 < size()
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < speeds.size(); ++i) // the last one is the stop itself
        EXPECT_LE(std::fabs(speeds[i] - speeds[i - 1]), agent->acceleration * h.FrameTime() + 1e-3f)
            << "frame " << i;
}

TEST_F(NavAgentTest, TurnsTowardsItsMotionNoFasterThanItsAngularSpeed) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent({0, 0, 0});
    // The agent starts with its back to the target, so it needs the full 180 degree turn and the
    // limit on turning speed is sure to apply.
    agent->transform().SetRotation(Quaternion::LookRotation(Vector3::back));
    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
    h.Step();
    const float turned =
        Quaternion::Angle(agent->transform().rotation(), Quaternion::LookRotation(Vector3::back));
    EXPECT_NEAR(turned, agent->angularSpeed * h.FrameTime(), 0.05f);
    // The turn needs 1.5 seconds at that rate; 1.6 leaves a small margin.
    h.StepSeconds(1.6); // 180 degrees at 120 per second
    // A dot product of 0.999 allows about 2.5 degrees of error.
    EXPECT_GT(Vector3::Dot(agent->transform().forward(), Vector3::forward), 0.999f);

    NavMeshAgent* still = AddAgent({3, 0, 0});
    // With updateRotation off, the agent walks towards negative z while still facing forward, so
    // movement must not touch its rotation.
    still->updateRotation = false;
    ASSERT_TRUE(still->SetDestination({3, 0, -8}));
    h.Step(20);
    EXPECT_EQ(still->transform().rotation(), Quaternion::identity);
}

TEST_F(NavAgentTest, RebuildAfterAWallIsPlacedAcrossTheRouteSendsTheAgentAround) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    h.Step(20);
    ASSERT_TRUE(agent->hasPath());
    // Taken after 20 frames of walking, so it is the distance left at the moment the wall appears.
    const float before = agent->remainingDistance();
    EXPECT_EQ(agent->PathCorners().size(), 2u) << "straight across the empty floor";

    // The wall reaches from z = -7 to 7. Going round an end takes at least 18.4 m from the
    // starting point instead of 12, which leaves room for the 5 m margin below.
    const Vector3 wallSize(0.4f, 2, 14);
    AddShelf("Wall", 0, 0, wallSize.x, wallSize.z);
    ASSERT_TRUE(surface->BuildNavMesh());
    // No new SetDestination is issued: the agent has to notice the new mesh and find its route
    // again within this one step.
    h.Step();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), before + 5.0f) << "around the end of the wall";
    EXPECT_FALSE(PathHitsFootprint(agent->PathCorners(), {0, 0, 0}, wallSize, 0.1f));

    bool crossed = false;
    ASSERT_TRUE(WalkToEnd(*agent, 3000, [&] {
        const Vector3 p = agent->transform().position();
        // Tests the wall's bare footprint at the agent's real positions, so it also catches an
        // agent that leaves its planned path.
        crossed |= std::fabs(p.x) < wallSize.x * 0.5f && std::fabs(p.z) < wallSize.z * 0.5f;
    }));
    EXPECT_FALSE(crossed);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {6, 0, 0}), 0.01f);
}

TEST_F(NavAgentTest, RebuildOnTheAgentsSpotPutsItBackOnTheMesh) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent({0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
    h.Step();
    // The crate covers z from -0.4 to 0.6, so the agent suddenly stands inside blocked floor. The
    // nearest edge from its starting spot is behind it, away from the target, and it must still
    // get onto the mesh and finish the walk.
    AddShelf("Crate", 0, 0.1f, 1, 1);
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(WalkToEnd(*agent));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {0, 0, 8}), 0.01f);
}

// What stands on the floor between the agent and its target, and whether it blocks.
TEST_F(NavAgentTest, OnlySolidIncludedObjectsBlockTheRoute) {
    enum class Kind { Solid, Trigger, IgnoredSelf, IgnoredParent, ReincludedChild, Disabled };
    struct Case {
        Kind kind;
        bool blocks;
    };
    // A modifier on the object itself outranks one on its parent, which is why the re-included
    // child blocks again. Triggers and disabled colliders are left out of the build.
    const Case cases[] = {
        {Kind::Solid, true},          {Kind::Trigger, false},        {Kind::IgnoredSelf, false},
        {Kind::IgnoredParent, false}, {Kind::ReincludedChild, true}, {Kind::Disabled, false},
    };
    const Vector3 wallSize(0.4f, 2, 14);
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Display");
        // The wall is made a child of the display so that a modifier on the parent can reach it.
        GameObject* wall = AddBox("Wall", {0, 1, 0}, wallSize, &parent->transform());
        switch (c.kind) {
        case Kind::Solid:
            break;
        case Kind::Trigger:
            wall->GetComponent<BoxCollider>()->isTrigger = true;
            break;
        case Kind::IgnoredSelf:
            wall->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
            break;
        case Kind::IgnoredParent:
            parent->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
            break;
        case Kind::ReincludedChild:
            parent->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
            // A modifier that says false is not the same as having none: it overrides the parent's
            // true.
            wall->AddComponent<NavMeshModifier>()->ignoreFromBuild = false;
            break;
        case Kind::Disabled:
            wall->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        }
        ASSERT_TRUE(surface->BuildNavMesh());
        NavMeshAgent* agent = AddAgent({-6, 0, 0});
        ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
        h.Step();
        ASSERT_TRUE(agent->hasPath());
        // The direct route is 12 m and the way round the wall over 18 m, so 12.5 separates the two
        // outcomes clearly.
        EXPECT_EQ(agent->remainingDistance() > 12.5f, c.blocks)
            << static_cast<int>(c.kind) << ": " << agent->remainingDistance();
        // Removal must be immediate, because the next case rebuilds the mesh before another step
        // runs. The wall goes with its parent; if the solid one from the first case stayed, it
        // would also block the trigger case.
        h.world.DestroyImmediate(&agent->gameObject());
        h.world.DestroyImmediate(parent);
    }
}

TEST_F(NavAgentTest, OtherAgentsAreNotBakedInAsObstacles) {
    NavMeshAgent* blocker = AddAgent({0, 0, 0}, "Standing");
    // The box lies across the route and is in place before the build. If it were baked in, the way
    // round would be at least 12.49 m, outside the tolerance of 0.2 below.
    blocker->gameObject().AddComponent<BoxCollider>()->size = {3, 2, 3};
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    h.Step();
    EXPECT_NEAR(agent->remainingDistance(), 12, 0.2f) << "straight through the standing agent";
}

TEST_F(NavAgentTest, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    // A closed pen from x, z = 3.8 to 8.2; its inside is an island of its own.
    AddShelf("N", 6, 8, 4.4f, 0.4f);
    AddShelf("S", 6, 4, 4.4f, 0.4f);
    AddShelf("E", 8, 6, 0.4f, 4.4f);
    AddShelf("W", 4, 6, 0.4f, 4.4f);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent({-6, 0, 6});
    // The point is 1.2 m from the outer face of the west wall. With the clearance checked below,
    // the closest place outside is about 1.5 m away.
    const Vector3 inside(5, 0, 6); // nearest to the west wall
    ASSERT_TRUE(agent->SetDestination(inside));
    h.Step();
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
    ASSERT_TRUE(agent->hasPath());
    // Read before the walk, since an agent that has arrived no longer has a path.
    const Vector3 end = agent->pathEndPosition();
    EXPECT_LT(end.x, 3.8f - 0.25f) << "outside the west wall";
    EXPECT_LT(FlatDistance(end, inside), 1.5f + 0.5f) << "about as close as one can get";

    ASSERT_TRUE(WalkToEnd(*agent));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), end), 0.01f);
    // The agent keeps the requested point as its destination, although its path ends elsewhere.
    EXPECT_EQ(agent->destination(), inside);
}

TEST_F(NavAgentTest, RefusesWithoutAMeshAndWarpsOnlyOntoOne) {
    NavMeshAgent* agent = AddAgent({0, 0, 0});
    // Neither a build nor a step has run yet, so there is no mesh. The request is refused with a
    // log message and is not kept for later.
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_TRUE(h.log.Contains("not on a navigation mesh"));
    EXPECT_FALSE(agent->isOnNavMesh());

    ASSERT_TRUE(surface->BuildNavMesh());
    // A failed warp leaves the agent usable: the valid request below still succeeds.
    EXPECT_FALSE(agent->Warp({40, 0, 40})) << "nothing walkable near";
    EXPECT_FALSE(agent->SetDestination({60, 0, 60})) << "nothing walkable near the target";
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    // Lets the agent pick up a path and some speed, so that the warp has something to discard.
    h.Step(5);
    // The height of 0.4 is snapped to the floor, so the agent ends at y = 0.
    ASSERT_TRUE(agent->Warp({-3, 0.4f, 2}));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {-3, 0, 2}), 0.01f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    // More frames show that nothing from the old path pulls the agent away from its new spot.
    h.Step(5);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {-3, 0, 2}), 0.01f);
}

TEST_F(NavAgentTest, StopResetAndOutsideMovesKeepTheAgentConsistent) {
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    h.Step(10);
    // Stopping is a pause: motion ends at once but the path is kept, so the agent does not count
    // as arrived and can resume without a new request.
    agent->SetIsStopped(true);
    const Vector3 held = agent->transform().position();
    h.Step(10);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(Arrived(*agent));

    agent->SetIsStopped(false);
    // Moves the transform without telling the agent. It has to carry on from the new spot instead
    // of jumping back, and still reach the original target; the 0.1 below allows for one frame of
    // walking.
    agent->transform().SetPosition({-2, 0, 3}); // carried by something else
    h.Step();
    EXPECT_NEAR(agent->transform().position().z, 3, 0.1f);
    ASSERT_TRUE(WalkToEnd(*agent));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {6, 0, 0}), 0.01f);

    ASSERT_TRUE(agent->SetDestination({-6, 0, 0}));
    h.Step(5);
    // Unlike stopping, this drops the path for good, so the agent counts as arrived wherever it
    // stands.
    agent->ResetPath();
    const Vector3 dropped = agent->transform().position();
    h.Step(5);
    EXPECT_EQ(agent->transform().position(), dropped);
    EXPECT_TRUE(Arrived(*agent));
}

TEST_F(NavAgentTest, AgentsMoveInCreationOrderAndLeaveWithTheirObjects) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    // Both objects are inactive while the components are added, so waking is put off and its order
    // can be chosen separately from the creation order.
    first->SetActive(false);
    second->SetActive(false);
    auto* a = first->AddComponent<NavMeshAgent>();
    auto* b = second->AddComponent<NavMeshAgent>();
    // The second agent wakes first but must still come second in the list. The update order
    // therefore does not depend on when objects are activated.
    second->SetActive(true); // wakes first
    first->SetActive(true);
    const auto& agents = NavigationSystem::Of(h.world).agents();
    ASSERT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents[0], a);
    EXPECT_EQ(agents[1], b);
    Destroy(*first);
    h.Step();
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0], b);
}

TEST_F(NavAgentTest, SurfaceBuildsAtStartAndAgentsOutliveItsRemoval) {
    auto* late = GameObject::Create("Nav2")->AddComponent<NavMeshSurface>();
    // Adding the component does not build anything yet; the mesh appears once the first step
    // starts it.
    EXPECT_FALSE(late->hasNavMesh());
    NavMeshAgent* agent = AddAgent({0, 0, 0});
    h.Step();
    EXPECT_TRUE(late->hasNavMesh()) << "buildOnStart";
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    h.Step(3);
    // Both surfaces go, so that no mesh remains under the agent while it still has a walk in
    // progress.
    Destroy(surface->gameObject());
    Destroy(late->gameObject());
    h.Step();
    EXPECT_FALSE(agent->isOnNavMesh());
    // Taken after the step that removed the meshes. From here the agent has to stand still with no
    // velocity, even though its walk was never finished.
    const Vector3 left = agent->transform().position();
    h.Step(5);
    EXPECT_EQ(agent->transform().position(), left);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
}

// Needs no scene, so it uses a plain TEST. Components are looked up by these strings, so a changed
// name would break whatever finds them that way.
TEST(NavComponents, AreRegisteredByName) {
    RegisterNavComponents();
    for (const char* name : {"NavMeshSurface", "NavMeshModifier", "NavMeshAgent"}) {
        const ComponentType* type = ComponentRegistry::Find(name);
        // Asserted, not just expected, because the next line dereferences the pointer.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->name, name);
    }
}

} // namespace
