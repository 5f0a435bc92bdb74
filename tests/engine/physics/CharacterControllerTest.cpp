// The character controller against walls, steps, slopes and thin walls, walking at game
// speeds with gravity as the game applies it.
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

// A floor whose top is y = 0 and a player standing on it at the origin.
class Walker : public PhysicsTest {
public:
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
    CollisionFlags last = CollisionFlags::None;

    void SetUp() override {
        Box("floor", {0, -0.5f, 0}, {40, 1, 40});
        player = h.world.CreateObject("player");
        controller = player->AddComponent<CharacterController>();
        controller->center = {0, 1, 0};
        h.Step();
        Walk(Vector3::zero, 5);
    }
    // Frames at 5 m/s along `direction` (zero: stand), falling as the game's player does.
    void Walk(const Vector3& direction, int frames, float speed = 5.0f) {
        for (int i = 0; i < frames; ++i) {
            last =
                controller->Move(direction.normalized() * (speed * 0.02f) + Vector3(0, -0.2f, 0));
            h.Step();
        }
    }
    Vector3 Feet() const { return player->transform().position(); }
};

TEST_F(Walker, StandsOnTheFloorAtItsSkinWidth) {
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(Feet().y, controller->skinWidth, 0.01f);
}

TEST_F(Walker, WhatItCarriesNeverPushesIt) {
    // A crate held inside the capsule, as a picked-up box is on its way into the hands.
    GameObject* crate = Box("crate", {0.2f, 1, 0}, {0.4f, 0.4f, 0.4f});
    crate->transform().SetParent(&player->transform(), true);
    Walk(Vector3::zero, 10);
    EXPECT_NEAR(Feet().x, 0, 1e-4f);
    EXPECT_NEAR(Feet().z, 0, 1e-4f);
    Walk({1, 0, 0}, 10);
    EXPECT_NEAR(Feet().x, 1.0f, 0.02f) << "it walks on with the crate";
}

TEST_F(Walker, StopsAtAWallAndSlidesAlongIt) {
    Box("wall", {2.5f, 1, 0}, {1, 2, 10}); // face at x = 2
    Walk(Vector3::right, 40);
    EXPECT_NEAR(Feet().x, 2.0f - controller->radius - controller->skinWidth, 0.01f);
    EXPECT_TRUE(HasAny(last, CollisionFlags::Sides));
    EXPECT_TRUE(controller->isGrounded());

    const float z = Feet().z;
    Walk(Vector3(1, 0, 1), 20); // into the wall at 45 degrees
    EXPECT_NEAR(Feet().x, 2.0f - controller->radius - controller->skinWidth, 0.01f);
    EXPECT_GT(Feet().z - z, 0.5f); // slid along it
}

TEST_F(Walker, ClimbsStepsUpToTheStepOffsetOnly) {
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.1f, true},  {0.2f, true},  {0.28f, true},
                 {0.4f, false}, {0.5f, false}, {0.6f, false}};
    float lane = -15.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        lane += 4.0f;
        Box("step", {2.5f, c.height * 0.5f, lane}, {1, c.height, 3}); // face at x = 2
        player->transform().SetPosition({0, 0.1f, lane});
        Walk(Vector3::zero, 3);
        Walk(Vector3::right, 30);
        if (c.climbs) {
            EXPECT_GT(Feet().x, 2.2f);
            EXPECT_NEAR(Feet().y, c.height + controller->skinWidth, 0.01f);
        } else {
            EXPECT_LT(Feet().x, 2.0f - controller->radius);
            EXPECT_NEAR(Feet().y, controller->skinWidth, 0.01f);
        }
        EXPECT_TRUE(controller->isGrounded());
    }
}

TEST_F(Walker, DoesNotPassThinWallsEvenAtSpeed) {
    Box("glass", {2, 1, 0}, {0.02f, 2, 10});
    for (float speed : {5.0f, 20.0f, 100.0f}) {
        SCOPED_TRACE(speed);
        player->transform().SetPosition({0, 0.1f, 0});
        Walk(Vector3::right, 20, speed);
        EXPECT_LT(Feet().x, 2.0f - controller->radius);
    }
}

// A ramp 8 long and 0.2 thick rising along +x from the floor at x = 1.
GameObject* Ramp(PhysicsTest& test, const char* name, float degrees, float z) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, Vector3::forward);
    const Vector3 along = turn * Vector3::right, thickness = turn * Vector3(0, 0.1f, 0);
    GameObject* ramp = test.Box(name, Vector3(1, 0, z) + along * 4.0f - thickness, {8, 0.2f, 3});
    ramp->transform().SetRotation(turn);
    return ramp;
}

TEST_F(Walker, WalksUpGentleSlopesButNotSteepOnes) {
    Ramp(*this, "gentle", 30, -4);
    Ramp(*this, "steep", 60, 4);
    for (float speed : {1.0f, 4.0f}) {
        SCOPED_TRACE(speed);
        player->transform().SetPosition({0, 0.1f, -4});
        Walk(Vector3::right, int(5.0f / (speed * 0.02f)), speed);
        // On a slope the rounded bottom rests on the surface ahead of the axis.
        const float cos30 = std::cos(30 * Mathf::Deg2Rad);
        const float lift =
            (controller->radius + controller->skinWidth) / cos30 - controller->radius;
        EXPECT_NEAR(Feet().y, (Feet().x - 1.0f) * std::tan(30 * Mathf::Deg2Rad) + lift, 0.01f);
        EXPECT_GT(Feet().y, 1.5f);

        player->transform().SetPosition({0, 0.1f, 4});
        Walk(Vector3::right, int(5.0f / (speed * 0.02f)), speed);
        EXPECT_LT(Feet().y, 0.2f);
        EXPECT_LT(Feet().x, 1.0f);
    }
}

TEST_F(Walker, AHeadHitsTheCeilingOnTheWayUp) {
    Box("ceiling", {0, 2.75f, 0}, {4, 0.5f, 4}); // underside at 2.5
    const CollisionFlags flags = controller->Move({0, 1, 0});
    EXPECT_TRUE(HasAny(flags, CollisionFlags::Above));
    EXPECT_NEAR(Feet().y + controller->height, 2.5f - controller->skinWidth, 0.01f);
}

TEST_F(Walker, VelocityIsTheMoveActuallyMadeOverTheFrame) {
    Box("wall", {0.58f + 0.05f + 0.5f, 1, 0}, {1, 2, 4}); // 0.05 of room ahead
    controller->Move({0.1f, 0, 0});
    EXPECT_NEAR(controller->velocity().x, 0.05f / 0.02f, 0.1f);
}

TEST_F(Walker, AsAColliderItIsHitByRaysAndBlocksBodies) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider, controller);
    EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);

    GameObject* parcel = Box("parcel", {0, 4, 0}, {0.4f, 0.4f, 0.4f});
    parcel->AddComponent<Rigidbody>();
    h.Step(100);
    EXPECT_NEAR(parcel->transform().position().y, 2.0f + controller->skinWidth + 0.2f, 0.05f);
}

} // namespace
} // namespace physicstest
