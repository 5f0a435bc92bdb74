/*
 * Steps a small world frame by frame and checks what CameraBrain does to the main camera's
 * position, rotation and field of view. The brain takes the enabled shot of highest priority and
 * moves to it over that shot's own blendTime and ease, starting from wherever the camera is at
 * that moment. The tests change shots between steps, and the effect is seen after the next
 * h.Step(). The last test leaves the brain out and reads a shot's fields from JSON.
 */
#include <gtest/gtest.h>

#include "engine/assets/JsonFields.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;

namespace {

// A main camera with a brain, a counter shot at the origin and a shelf shot 10 m to the
// right turned 90 degrees; each blend takes 1 s (50 frames).
class CameraBlend : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the harness before the first object, and
    // mainObject before the components added to it.
    TestHarness h;
    GameObject* mainObject = GameObject::Create("Main Camera");
    Camera* camera = mainObject->AddComponent<Camera>();
    CameraBrain* brain = mainObject->AddComponent<CameraBrain>();
    // Shot uses no member of the fixture, which is what lets it run as an initialiser here.
    VirtualCamera* counter = Shot("Counter", 10, {0, 0, 0}, 0, 60);
    VirtualCamera* shelf = nullptr;

    VirtualCamera* Shot(const char* name, int priority, const Vector3& position, float yaw,
                        float fov) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        v->blendTime = 1;
        return v;
    }
    Transform& t() const { return mainObject->transform(); }
    // Compares only x of the position, because the shots here differ in x alone. The rotation is
    // checked as the angle between the two quaternions, not component by component.
    void ExpectPose(float x, float yaw, float fov) const {
        EXPECT_NEAR(t().position().x, x, 1e-3f);
        EXPECT_NEAR(Quaternion::Angle(t().rotation(), Quaternion::Euler(0, yaw, 0)), 0, 0.05f);
        EXPECT_NEAR(camera->fieldOfView, fov, 1e-3f);
    }
};

TEST_F(CameraBlend, FirstShotCutsAndAHigherPriorityBlendsInEased) {
    // Starts the camera away from the counter shot, so that reaching the origin after one step
    // proves a cut and not a blend.
    mainObject->transform().SetPosition({0, 5, -5});
    h.Step();
    EXPECT_EQ(brain->activeCamera(), counter);
    EXPECT_FALSE(brain->isBlending());
    ExpectPose(0, 0, 60);
    EXPECT_NEAR(t().position().y, 0, 1e-5f);

    shelf = Shot("Shelf", 20, {10, 0, 0}, 90, 40);
    // The first row worked through: t = 10 / 50 = 0.2, 3 * 0.04 - 2 * 0.008 = 0.104, so x = 1.04,
    // yaw = 9.36 and field of view = 60 - 20 * 0.104 = 57.92.
    struct Expected {
        int frames; // since the shelf shot was enabled
        float x, yaw, fov;
    };
    // Smoothstep: 0.104 of the way at 0.2 s, half at 0.5 s, there at 1 s.
    const Expected blend[] = {
        {10, 1.04f, 9.36f, 57.92f}, {25, 5, 45, 50}, {50, 10, 90, 40}, {70, 10, 90, 40}};
    int stepped = 0;
    for (const Expected& e : blend) {
        // Frames are counted from the start of the blend, so each turn steps only the difference:
        // 10, 15, 25, then 20.
        h.Step(e.frames - stepped);
        stepped = e.frames;
        SCOPED_TRACE(e.frames);
        EXPECT_EQ(brain->activeCamera(), shelf);
        EXPECT_EQ(brain->isBlending(), e.frames < 50);
        ExpectPose(e.x, e.yaw, e.fov);
    }
}

TEST_F(CameraBlend, DeactivatingReturnsToTheNextWithItsBlend) {
    h.Step();
    shelf = Shot("Shelf", 20, {10, 0, 0}, 90, 40);
    // Longer than the 50-frame blend, so the camera rests on the shelf shot before the way back
    // starts.
    h.Step(60);
    // Set on the counter because the shot being blended to decides the ease.
    counter->blendEase = CameraBlendEase::Linear;
    shelf->gameObject().SetActive(false);
    h.Step(10); // back towards the counter, linearly: 0.2 of the way
    EXPECT_EQ(brain->activeCamera(), counter);
    // x = 10 - 0.2 * 10, yaw = 90 - 0.2 * 90, field of view = 40 + 0.2 * 20.
    ExpectPose(8, 72, 44);
    h.Step(40);
    EXPECT_FALSE(brain->isBlending());
    ExpectPose(0, 0, 60);
}

TEST_F(CameraBlend, InterruptedBlendStartsFromWhereTheCameraIs) {
    h.Step();
    shelf = Shot("Shelf", 20, {10, 0, 0}, 90, 40);
    h.Step(25); // halfway: x = 5
    shelf->SetEnabled(false);
    h.Step(25);
    // The new blend starts at x 5, yaw 45 and field of view 50, and runs its own full second.
    ExpectPose(2.5f, 22.5f, 55); // halfway from the midpoint back to the counter
}

TEST_F(CameraBlend, TieGoesToTheLatestEnabledAndZeroBlendTimeCuts) {
    h.Step();
    // Same priority as the counter but enabled later, so it wins the tie.
    VirtualCamera* aisle = Shot("Aisle", 10, {-4, 0, 0}, -90, 50);
    aisle->blendTime = 0;
    h.Step();
    EXPECT_EQ(brain->activeCamera(), aisle);
    ExpectPose(-4, -90, 50);
    counter->SetEnabled(false);
    counter->SetEnabled(true); // enabled again: now the latest of the two
    // The counter's blendTime is still 1, so the Cut ease alone has to make the switch immediate.
    counter->blendEase = CameraBlendEase::Cut;
    h.Step();
    EXPECT_EQ(brain->activeCamera(), counter);
    ExpectPose(0, 0, 60);
    counter->priority = 5; // priorities are read every frame
    h.Step();
    EXPECT_EQ(brain->activeCamera(), aisle);
}

TEST_F(CameraBlend, NoShotLeavesTheCameraWhereItIs) {
    // Done before the first step, so the brain has never had a shot to follow.
    counter->gameObject().SetActive(false);
    mainObject->transform().SetPosition({1, 2, 3});
    h.Step(5);
    EXPECT_EQ(brain->activeCamera(), nullptr);
    EXPECT_NEAR(t().position().z, 3, 1e-6f);
}

TEST(VirtualCameraFields, EaseIsReadByName) {
    TestHarness h;
    auto* v = GameObject::Create("Shot")->AddComponent<VirtualCamera>();
    ReadContext context;
    const auto read = [&](const char* json) {
        ReadFields([v](FieldVisitor& f) { v->Reflect(f); }, Json::parse(json), context);
    };
    read(R"({"priority": 3, "blendTime": 0.5, "blendEase": "Linear"})");
    EXPECT_EQ(v->priority, 3);
    EXPECT_FLOAT_EQ(v->blendTime, 0.5f);
    EXPECT_EQ(v->blendEase, CameraBlendEase::Linear);
    EXPECT_THROW(read(R"({"blendEase": "Bounce"})"), LoadError);
}

} // namespace
