// Raycasts and overlaps: nearest hit, masks, triggers, bodies, rotation, and queries seeing
// the scene as it is right now.
#include <functional>

#include "engine/core/Reflect.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

// Places simple shapes in lanes along +z, casts rays or overlap volumes at them and compares the
// names and distances found with values worked out from the geometry. RayScene holds a fixed
// line-up for the mask, trigger and body tests, while the LiveScene tests build their own objects
// and change them between queries. The physics settings and layer names are set through static
// calls, so a test sets those it depends on before it queries. Unless a test turns automatic
// syncing off, changes are expected to show without another step.
constexpr int kShelf = 8;

// Lane x = 0, looking down +z: "ignored" (Ignore Raycast layer) at 2, "trigger" at 3,
// "near" at 5, "far" (Shelf layer) at 10. Lane x = 5: a kinematic "cart" at z = 6 whose
// child "basket" sphere sits one metre further.
class RayScene : public PhysicsTest {
public:
    Rigidbody* cart = nullptr;
    SphereCollider* basket = nullptr;

    void SetUp() override {
        LayerMask::SetLayerName(kShelf, "Shelf");
        Box("ignored", {0, 0, 2}, Vector3::one, 2);
        Box("trigger", {0, 0, 3})->GetComponent<BoxCollider>()->isTrigger = true;
        Box("near", {0, 0, 5});
        Box("far", {0, 0, 10}, Vector3::one, kShelf);
        GameObject* cartObject = h.world.CreateObject("cart");
        cartObject->transform().SetPosition({5, 0, 6});
        cart = cartObject->AddComponent<Rigidbody>();
        // Kinematic, so gravity does not pull the cart out of its lane during the step below.
        cart->isKinematic = true;
        GameObject* basketObject = h.world.CreateObject("basket");
        basketObject->transform().SetParent(&cartObject->transform());
        // Set after parenting, so it is an offset from the cart: the sphere's centre lands at z =
        // 6 + 1 = 7.
        basketObject->transform().SetLocalPosition({0, 0, 1});
        basket = basketObject->AddComponent<SphereCollider>();
        h.Step();
    }
};

// One raycast along lane x = 0: the query's filters, the global trigger setting in force and the
// hit they should give. The distance is not looked at when no hit is expected.
struct RayCase {
    const char* name;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* expected; // null: no hit
    float distance;
};

TEST_F(RayScene, RaycastFindsTheNearestColliderTheMaskAndTriggerSettingAllow) {
    const int shelf = LayerMask::GetMask("Shelf");
    const auto use = QueryTriggerInteraction::UseGlobal, ignore = QueryTriggerInteraction::Ignore,
               collide = QueryTriggerInteraction::Collide;
    // The boxes are one unit deep, so a hit lies 0.5 before the centre: 1.5, 2.5, 4.5 and 9.5 in
    // lane order. With triggers ignored the first candidate is "near" at 4.5, which is why a reach
    // of 4.0 finds nothing and 4.6 does.
    const RayCase cases[] = {
        {"defaults skip Ignore Raycast, hit triggers", Mathf::Infinity,
         Physics::DefaultRaycastLayers, use, true, "trigger", 2.5f},
        {"triggers ignored", Mathf::Infinity, Physics::DefaultRaycastLayers, ignore, true, "near",
         4.5f},
        {"global setting off", Mathf::Infinity, Physics::DefaultRaycastLayers, use, false, "near",
         4.5f},
        {"explicit collide beats the setting", Mathf::Infinity, Physics::DefaultRaycastLayers,
         collide, false, "trigger", 2.5f},
        {"all layers", Mathf::Infinity, Physics::AllLayers, use, true, "ignored", 1.5f},
        {"one layer", Mathf::Infinity, shelf, use, true, "far", 9.5f},
        {"short of the first", 4.0f, Physics::DefaultRaycastLayers, ignore, true, nullptr, 0},
        {"just reaching it", 4.6f, Physics::DefaultRaycastLayers, ignore, true, "near", 4.5f},
        {"empty mask", Mathf::Infinity, 0, use, true, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, because the setting is global and would otherwise carry over from
        // the case before.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        // The direction has length 2 on purpose. Distances and the maximum reach must still come
        // out in world units, not in multiples of the direction's length.
        const bool found =
            Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->GetName(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        // Without a body, the hit's transform is the collider's own; the next test covers a
        // collider that belongs to a body.
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(RayScene, HitOnABodysChildNamesTheChildColliderAndTheBodysTransform) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider, basket);
    EXPECT_EQ(hit.rigidbody, cart);
    EXPECT_EQ(hit.transform, &cart->transform());
    // The sphere's centre is at z = 7 and its radius is 0.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(RayScene, RaycastAllReturnsEveryColliderNearestFirst) {
    // AllLayers brings in "ignored", which the default mask would leave out.
    const auto hits =
        Physics::RaycastAll({0, 0, 0}, Vector3::forward, Mathf::Infinity, Physics::AllLayers);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"ignored", "trigger", "near", "far"}));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, Vector3::back).empty());
}

TEST_F(RayScene, SphereCastStopsWhereTheSphereFirstTouches) {
    RaycastHit hit;
    // Passes beside "near" with a thin ray but not with a fat sphere.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 4}, Vector3::forward, 10.0f,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    // "near" reaches x = 0.5, so it is 0.3 from the line x = 0.8: clear of a ray, within a radius
    // of 0.5. The sphere starts out overlapping "trigger", which spans z = 2.5 to 3.5, so triggers
    // have to be ignored for "near" to be the first touch.
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 3.5f}, 0.5f, Vector3::forward, hit, 10.0f,
                                    Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetName(), "near");
}

class LiveScene : public PhysicsTest {};

// The changes to the crate add up, so each expected distance builds on the ones before. From z = 8
// the near face is at 8 - 0.5 = 7.5, then at 8 - 1.5 = 6.5 once the size is 3, then at 8 - 3 = 5
// once the scale doubles that.
TEST_F(LiveScene, QueriesSeeTransformsAndShapesChangedThisFrame) {
    GameObject* crate = Box("crate", {0, 0, 5});
    GameObject* shelf = h.world.CreateObject("shelf");
    GameObject* slot = Box("slot", {3, 0, 5});
    slot->transform().SetParent(&shelf->transform());
    h.Step();

    RaycastHit hit;
    crate->transform().SetPosition({0, 0, 8}); // no step in between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    crate->GetComponent<BoxCollider>()->size = {1, 1, 3};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    crate->transform().SetLocalScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    shelf->transform().SetPosition({0, 0, 10}); // moves the child with it
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->GetName(), "slot");
    // The slot keeps its offset (3, 0, 5) from the shelf, so it is now centred at z = 15.
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({3, 0, 15}, 0.1f)),
              (std::vector<std::string>{"slot"}));

    crate->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // 3 long along x now
    EXPECT_TRUE(Physics::Raycast({1.4f, 0, 0}, Vector3::forward, hit));
    // The side of length 1 now faces the ray, so the near face is back at 8 - 0.5. At x = 1.4 the
    // ray would have missed the crate before the turn.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// One lane per kind of change, each looked down +z from z = 0 right after the change.
TEST_F(LiveScene, EveryKindOfChangeIsSeenByTheNextQuery) {
    auto place = [&](const char* name, float x) {
        GameObject* go = h.world.CreateObject(name);
        go->transform().SetPosition({x, 0, 5});
        return go;
    };
    auto* ball = place("ball", 0)->AddComponent<SphereCollider>();
    auto* pill = place("pill", 2)->AddComponent<CapsuleCollider>();
    auto* walker = place("walker", 4)->AddComponent<CharacterController>();
    GameObject* cart = place("cart", 6);
    cart->AddComponent<Rigidbody>()->isKinematic = true;
    // The tray has a collider but no body of its own; it belongs to the cart's body, so moving it
    // changes a shape within that body.
    GameObject* tray = Box("tray", {6, 0, 5});
    tray->transform().SetParent(&cart->transform());
    GameObject* crate = Box("crate", {8, 0, 5});
    GameObject* gone = Box("gone", {10, 0, 5});
    GameObject* basket = h.world.CreateObject("basket");
    // With false the basket does not hold on to its world position; the local position set next
    // places it at (12, 0, 2).
    basket->transform().SetParent(&cart->transform(), false);
    basket->transform().SetLocalPosition({6, 0, -3}); // lane 12, nothing there yet
    h.Step();

    struct Case {
        const char* name;
        float lane;
        // Runs in the loop, just before the case's own query, not while the table is built. It
        // captures the locals by reference.
        std::function<void()> change;
        const char* expected; // null: no hit
        float distance;
    } cases[] = {
        {"a sphere's radius", 0, [&] { ball->radius = 1.0f; }, "ball", 4.0f},
        {"a capsule laid along z", 2,
         [&] {
             // Half of the height 4 now points at the ray: 5 - 2 = 3.
             pill->direction = 2;
             pill->height = 4.0f;
         },
         "pill", 3.0f},
        {"a character's radius", 4, [&] { walker->radius = 1.0f; }, "walker", 4.0f},
        {"a body's child moved on the body", 6,
         [&] {
             // Relative to the cart at z = 5, so the tray's centre goes to 8 and its face to 7.5.
             tray->transform().SetLocalPosition({0, 0, 3});
         },
         "tray", 7.5f},
        {"fields copied in by reflection", 8,
         [&] {
             // Placed at y = 50 to stay out of the rays' way. Only the collider's fields are
             // copied, so the crate stays in its lane and its face moves to 5 - 1.5 = 3.5.
             BoxCollider* source =
                 Box("source", {0, 50, 0}, {1, 1, 3})->GetComponent<BoxCollider>();
             BoxCollider* target = crate->GetComponent<BoxCollider>();
             CopyFields([&](FieldVisitor& v) { target->Reflect(v); },
                        [&](FieldVisitor& v) { source->Reflect(v); });
         },
         "crate", 3.5f},
        {"moved and destroyed", 10,
         [&] {
             // Moved first, so the collider is destroyed while it has a change that no query has
             // picked up yet.
             gone->transform().SetPosition({10, 0, 9});
             h.world.DestroyImmediate(gone);
         },
         nullptr, 0},
        {"a collider added to a body", 12, [&] { basket->AddComponent<BoxCollider>(); }, "basket",
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        RaycastHit hit;
        const bool found = Physics::Raycast({c.lane, 0, 0}, Vector3::forward, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->GetName(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(LiveScene, WithoutAutoSyncMovesWaitForSyncTransforms) {
    GameObject* crate = Box("crate", {0, 0, 5});
    GameObject* shelf = h.world.CreateObject("shelf");
    GameObject* slot = Box("slot", {3, 0, 5});
    slot->transform().SetParent(&shelf->transform());
    h.Step();
    // Turned off after the step, so that the physics side already holds the crate at z = 5 and the
    // moves below are left waiting.
    Physics::SetAutoSyncTransforms(false);
    crate->transform().SetPosition({0, 0, 8});
    shelf->transform().SetPosition({0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "still where Bullet last had it";

    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward, hit));
    // The slot was moved only through its parent: 2 + 5 - 0.5 = 6.5. One sync has to pick up such
    // inherited moves too.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(LiveScene, InactiveObjectsAndDisabledCollidersAreNeverFound) {
    GameObject* crate = Box("crate", {0, 0, 5});
    GameObject* parent = h.world.CreateObject("parent");
    GameObject* child = Box("child", {0, 0, 3});
    child->transform().SetParent(&parent->transform());
    // Asks both ways at once, as a ray and as a box spanning z = 2 to 6 that covers both objects.
    // The names show which colliders were found, which the ray's yes or no cannot.
    auto found = [] {
        return std::make_pair(Physics::Raycast({0, 0, 0}, Vector3::forward, Mathf::Infinity),
                              NamesOf(Physics::OverlapBox({0, 0, 4}, {2, 2, 2})));
    };
    using Found = std::pair<bool, std::vector<std::string>>;
    EXPECT_EQ(found(), (Found{true, {"crate", "child"}}));

    // Two different switches: the child goes with its inactive parent, the crate by its collider
    // alone.
    parent->SetActive(false);
    crate->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(found(), (Found{false, {}}));

    // The object is switched off before its collider is switched on again, so an enabled collider
    // on an inactive object is what gets tested.
    crate->SetActive(false);
    crate->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(found(), (Found{false, {}}));

    // Added while inactive: joins only when the object does.
    crate->AddComponent<SphereCollider>();
    EXPECT_EQ(found(), (Found{false, {}}));
    // The order of these two calls decides the list below: the crate's box and sphere join before
    // the child does.
    crate->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(found(), (Found{true, {"crate", "crate", "child"}})); // in the order they joined
    EXPECT_EQ(h.world.GetSystem<PhysicsWorld>()->ColliderCount(), 3u);
}

TEST_F(LiveScene, OverlapBoxTestsTheTurnedShapesNotTheirBoundingBoxes) {
    // A plank 2 long, 0.2 thick, turned 45 degrees about up: its local x runs along (1, 0, -1).
    GameObject* plank = Box("plank", {0, 0, 0}, {2, 1, 0.2f});
    plank->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    // The box's extents here are half sizes, unlike the full size given to Box. The plank's bounds
    // reach about 0.78 along x and z, so (0.6, 0, 0.6) is inside them but about 0.85 from the
    // plank's long axis. The parallel bar is about 0.35 from that axis, more than the half
    // thicknesses 0.1 + 0.05 together.
    struct Case {
        const char* name;
        Vector3 center, half;
        Quaternion orientation;
        bool hits;
    } cases[] = {
        {"on the plank", {0.6f, 0, -0.6f}, {0.1f, 0.1f, 0.1f}, Quaternion::identity, true},
        {"inside its bounds, off the plank",
         {0.6f, 0, 0.6f},
         {0.1f, 0.1f, 0.1f},
         Quaternion::identity,
         false},
        {"a bar across it", {0, 0, 0.5f}, {1, 0.1f, 0.05f}, Quaternion::identity, true},
        {"the same bar turned parallel",
         {0, 0, 0.5f},
         {1, 0.1f, 0.05f},
         Quaternion::Euler(0, 45, 0),
         false},
        {"the bar turned to cross it",
         {0, 0, 0.5f},
         {1, 0.1f, 0.05f},
         Quaternion::Euler(0, -45, 0),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!Physics::OverlapBox(c.center, c.half, c.orientation).empty(), c.hits);
        // CheckBox must agree with OverlapBox for the same volume.
        EXPECT_EQ(Physics::CheckBox(c.center, c.half, c.orientation), c.hits);
    }
}

// The floor, shelf and zone are each 0.5 from the sphere's centre: a radius of 1.2 reaches all
// three, and 0.4 reaches none.
TEST_F(LiveScene, OverlapsFilterByLayerAndTriggers) {
    LayerMask::SetLayerName(kShelf, "Shelf");
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Box("shelf", {1, 0.5f, 0}, Vector3::one, kShelf);
    Box("zone", {-1, 0.5f, 0}, {1, 1, 1})->GetComponent<BoxCollider>()->isTrigger = true;
    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0.5f, 0}, 1.2f)),
              (Names{"floor", "shelf", "zone"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0.5f, 0}, 1.2f, LayerMask::GetMask("Shelf"))),
              (Names{"shelf"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0.5f, 0}, 1.2f, Physics::AllLayers,
                                             QueryTriggerInteraction::Ignore)),
              (Names{"floor", "shelf"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0.5f, 0}, 0.4f)), (Names{}));
}

} // namespace
} // namespace physicstest
