// Simulated bodies: falling to rest, forces, kinematic bodies, compounds, the collision
// matrix and the collision message.
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

// A static slab whose top is at y = 0, so a unit box at rest on it has its centre at y = 0.5, the
// height the settling checks below expect. It has no Rigidbody, which is why a collision with it
// reports a null body.
class Bodies : public PhysicsTest {
public:
    GameObject* floor = nullptr;
    void SetUp() override { floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20}); } // top at y = 0
};

TEST_F(Bodies, ABoxFallsAndComesToRestOnTheFloor) {
    GameObject* crate = Box("crate", {0, 3, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    Record(crate);
    Record(floor);
    // 500 steps of 0.02 s give the crate ten seconds to fall asleep. The wait is asserted because
    // the position and journal checks below mean nothing while it still moves.
    ASSERT_TRUE(h.StepUntil([&] { return body->IsSleeping(); }, 500));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(crate->transform().rotation(), Quaternion::identity), 0.0f, 0.5f);
    // One message for each side over the whole fall: settling on the floor must not raise a second
    // one.
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"floor collide crate", "crate collide floor"}));

    const Collision& hit = crate->GetComponent<Recorder>()->collisions.at(0);
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Dropped 2.5 m: about 7 m/s when it lands; the floor rises towards it at that speed.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.3f);
    // With no contacts the loop below would pass without checking anything.
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& c : hit.contacts) {
        // The normal points from the other collider towards the one that receives the message: up
        // for the crate, and down for the floor in the check after the loop.
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(c.point.y, 0.0f, 0.1f); // a 7 m/s fall sinks in by up to one step
        EXPECT_EQ(c.thisCollider, crate->GetComponent<BoxCollider>());
    }
    EXPECT_NEAR(floor->GetComponent<Recorder>()->collisions.at(0).contacts.at(0).normal.y, -1.0f,
                1e-3f);
    // The same contact seen from the floor names the crate's body, where the crate saw none.
    EXPECT_EQ(floor->GetComponent<Recorder>()->collisions.at(0).rigidbody, body);
}

TEST_F(Bodies, ForceModesChangeVelocityAsTheyShould) {
    Physics::SetGravity(Vector3::zero);
    // A push of 10 on a mass of 2 for one 0.02 s step: Force gives 10 / 2 * 0.02 = 0.1 m/s,
    // Acceleration leaves out the mass and gives 0.2, Impulse leaves out the time and gives 5,
    // VelocityChange leaves out both and gives 10.
    struct Case {
        ForceMode mode;
        float velocityAfterOneStep;
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Each puck starts 3 m beyond the last, at x = 3, 6, 9 and 12, so the unit boxes left
        // drifting by earlier cases do not touch the new one.
        GameObject* puck = Box("puck", {x += 3, 5, 0});
        auto* body = puck->AddComponent<Rigidbody>();
        body->mass = 2;
        // The body takes a step with its mass set before it is pushed, so the result does not hang
        // on both changes landing in one step.
        h.Step();
        body->AddForce({10, 0, 0}, c.mode);
        h.Step();
        EXPECT_NEAR(body->velocity().x, c.velocityAfterOneStep, 1e-4f);
        h.Step();
        EXPECT_NEAR(body->velocity().x, c.velocityAfterOneStep, 1e-4f); // forces last one step
    }
}

TEST_F(Bodies, AnImpulseRightAfterLettingAKinematicBodyGoIsKept) {
    // A carried crate is thrown: made dynamic and pushed before the next step applies that.
    Physics::SetGravity(Vector3::zero);
    auto* body = Box("crate", {0, 5, 0})->AddComponent<Rigidbody>();
    body->isKinematic = true;
    h.Step();
    body->isKinematic = false;
    // The expected 6 m/s is the impulse over the body's default mass of 1.
    body->AddForce({6, 0, 0}, ForceMode::Impulse);
    h.Step();
    EXPECT_NEAR(body->velocity().x, 6.0f, 1e-4f);
    // A second round through kinematic, this time with no push: neither the 6 m/s nor the stored
    // impulse may come back when the body is dynamic again.
    body->isKinematic = true;
    h.Step();
    body->isKinematic = false;
    h.Step();
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f) << "nothing left over from the first throw";
}

TEST_F(Bodies, DragSlowsByOneOverOnePlusDtTimesDrag) {
    Physics::SetGravity(Vector3::zero);
    auto* body = Box("puck", {0, 5, 0})->AddComponent<Rigidbody>();
    body->drag = 5;
    h.Step();
    body->SetVelocity({1, 0, 0});
    h.Step();
    // 1 / (1 + 0.1) is 0.90909. Scaling by 1 - 0.1 would give 0.9 and exponential decay 0.9048,
    // both far outside the tolerance, so this pins down the formula and not just the slowing.
    EXPECT_NEAR(body->velocity().x, 1.0f / (1.0f + 0.02f * 5), 1e-5f);
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject* pusher = Box("pusher", {-3, 0.5f, 0});
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    GameObject* crate = Box("crate", {0, 0.5f, 0});
    crate->AddComponent<Rigidbody>();
    h.Step(20);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-6f); // no gravity for it
    for (int i = 0; i < 100; ++i) {
        // 0.04 m in each step is 2 m/s. A hundred steps carry the pusher 4 m, from x = -3 to x =
        // 1.
        pusher->transform().SetPosition(pusher->transform().position() + Vector3(0.04f, 0, 0));
        h.Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The pusher's front face ends at x = 1.5, so a crate of half width 0.5 that was pushed ahead
    // of it has its centre near 2 or beyond. The bound leaves room for a little overlap.
    EXPECT_GT(crate->transform().position().x, 1.8f);
}

TEST_F(Bodies, ChildCollidersMakeOneCompoundBody) {
    // A body with no collider of its own and a box hanging one metre below it.
    GameObject* cart = h.world.CreateObject("cart");
    cart->transform().SetPosition({0, 4, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    GameObject* bin = Box("bin", {0, 3, 0});
    // Parenting keeps the bin where it stands in the world, so it hangs at local y = -1 under the
    // cart.
    bin->transform().SetParent(&cart->transform());
    ASSERT_TRUE(h.StepUntil([&] { return body->IsSleeping(); }, 500));
    // The bin rests on the floor with its centre at 0.5 and holds the cart, which has no shape to
    // rest on, one metre higher.
    EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.02f);
    EXPECT_NEAR(bin->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(bin->GetComponent<BoxCollider>()->attachedRigidbody(), body);
}

TEST_F(Bodies, TheLayerMatrixLetsIgnoredLayersPassThrough) {
    floor->SetLayer(9);
    GameObject* ghost = Box("ghost", {0, 2, 0}, Vector3::one, 8);
    ghost->AddComponent<Rigidbody>();
    GameObject* crate = Box("crate", {3, 2, 0}, Vector3::one, 10);
    crate->AddComponent<Rigidbody>();
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped: the matrix is symmetric, so one call covers both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    h.Step(100);
    // Two seconds of free fall cover about 19.6 m, so the ghost is far below the floor by now. The
    // crate on layer 10 is the control: it shows the floor still stops layers that are not
    // ignored.
    EXPECT_LT(ghost->transform().position().y, -5.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(Bodies, ATeleportedBodyCarriesOnFromWhereItWasPut) {
    GameObject* crate = Box("crate", {0, 0.5f, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    h.Step(50);
    crate->transform().SetPosition({5, 3, 0});
    // After 50 steps at rest the crate may be asleep, and a sleeping body would hang where it was
    // put.
    body->WakeUp();
    h.Step();
    EXPECT_NEAR(crate->transform().position().x, 5.0f, 1e-4f);
    // One step keeps the new x and already lowers y: the body was moved first and then simulated
    // from there, not pulled back to its old place.
    EXPECT_LT(crate->transform().position().y, 3.0f);
    ASSERT_TRUE(h.StepUntil([&] { return body->IsSleeping(); }, 500));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->transform().position().x, 5.0f, 0.02f);
}

TEST_F(Bodies, TurningOffGravityOrFreezingStopsTheFall) {
    auto* floating = Box("floating", {0, 3, 0})->AddComponent<Rigidbody>();
    floating->useGravity = false;
    auto* pinned = Box("pinned", {3, 3, 0})->AddComponent<Rigidbody>();
    // Gravity still acts on this one; only the constraint holds it up, while the other floats
    // because it feels no gravity.
    pinned->constraints = RigidbodyConstraints::FreezePositionY;
    h.Step(50);
    EXPECT_NEAR(floating->transform().position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(pinned->transform().position().y, 3.0f, 1e-5f);
    // The switch must also work on a body that has already been simulated. One second is enough to
    // fall 4.9 m, so it reaches the floor from 3 m.
    floating->useGravity = true;
    h.Step(50);
    EXPECT_LT(floating->transform().position().y, 1.0f);
}

TEST_F(Bodies, DisablingTheBodyLeavesItsCollidersStatic) {
    GameObject* crate = Box("crate", {0, 3, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    h.Step(5);
    const float y = crate->transform().position().y;
    body->SetEnabled(false);
    h.Step(10);
    // Exact equality is meant: with the body disabled nothing writes to the transform, so not even
    // rounding may change it.
    EXPECT_EQ(crate->transform().position().y, y);
    RaycastHit hit;
    // The crate's shape must still be in the world, now as a collider of its own. The ray meets
    // its top face, half a metre above its centre, and reports no body.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
    body->SetEnabled(true);
    h.Step(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

} // namespace
} // namespace physicstest

namespace physicstest {
namespace {

TEST_F(Bodies, AFastSmallBodyDoesNotFallThroughAThinShelf) {
    Box("shelf", {10, 1, 0}, {2, 0.02f, 2}); // 2 cm thick, top at 1.01
    GameObject* can = Box("can", {10, 3, 0}, {0.1f, 0.1f, 0.1f});
    auto* body = can->AddComponent<Rigidbody>();
    h.Step();
    body->SetVelocity({0, -40, 0}); // 0.8 m per step, forty times its size
    h.Step(60);
    // Resting on the shelf puts the can's centre at 1.01 + 0.05 = 1.06. Had it passed through, it
    // would be well below 1.
    EXPECT_GT(can->transform().position().y, 1.0f);
}

} // namespace
} // namespace physicstest
