/*
 * Checks the camera's conversions between world, viewport and screen space, the rays it casts
 * through pixels, and how the main camera is chosen. The geometry tests share a camera that is
 * moved and turned, and compare results with positions built from its transform's own axes. Screen
 * points carry pixels in x and y and the depth along the camera's forward axis in z. The later
 * tests build their own objects under a TestHarness to cover camera lookup and reading fields from
 * JSON.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/assets/JsonFields.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Compares each component separately, so a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float Tan(float degrees) {
    return std::tan(degrees * Mathf::Deg2Rad);
}

// A camera away from the origin and turned, so nothing lines up with the world axes by luck.
class CameraMath : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the harness has to stay above the object
    // and camera that are created under it.
    TestHarness h;
    GameObject* object = GameObject::Create("Main Camera");
    Camera* camera = object->AddComponent<Camera>();

    void SetUp() override {
        object->transform().SetPosition({1, 2, 3});
        object->transform().SetRotation(Quaternion::Euler(10, 30, 0));
    }
    // The ray's direction in the camera's own axes, scaled to unit depth.
    Vector3 LocalSlope(const Ray& ray) const {
        const Vector3 local = object->transform().InverseTransformDirection(ray.direction);
        // Dividing by z makes rays comparable whatever their length: x and y become the offset at
        // depth 1, which is the tangent of the angle. The ray must not be perpendicular to the
        // forward axis, where z is 0.
        return local / local.z;
    }
};

TEST_F(CameraMath, ScreenSizeAndViewportRect) {
    EXPECT_EQ(camera->pixelWidth(), 1280);
    EXPECT_EQ(camera->pixelHeight(), 720);
    Screen::SetResolution(800, 600);
    EXPECT_EQ(camera->pixelWidth(), 800);
    camera->rect = {0.5f, 0, 0.5f, 1}; // the right half
    EXPECT_EQ(camera->pixelWidth(), 400);
    EXPECT_FLOAT_EQ(camera->aspect(), 400.0f / 600.0f);
    const Vector3 ahead = object->transform().position() + object->transform().forward() * 4;
    // The right half of an 800 pixel wide screen starts at 400 and is 400 wide, so its centre is
    // 400 + 200 = 600. Screen points are counted from the screen's corner, not the viewport's.
    ExpectNear(camera->WorldToScreenPoint(ahead), {600, 300, 4});
    // The viewport's offset comes off first: (500 - 400) / 400 = 0.25 across and 150 / 600 = 0.25
    // up. Depth passes through unchanged.
    ExpectNear(camera->ScreenToViewportPoint({500, 150, 2}), {0.25f, 0.25f, 2});
    camera->rect = {0.8f, 0.5f, 0.5f, 1}; // clipped by the screen's edges
    // From 0.8 just 0.2 of the width is left, giving 160 of 800 pixels; from 0.5 half the height
    // is left, 300 of 600.
    EXPECT_EQ(camera->pixelWidth(), 160);
    EXPECT_EQ(camera->pixelHeight(), 300);
}

TEST_F(CameraMath, CenterRayIsForwardFromTheNearPlane) {
    const Ray ray = camera->ScreenPointToRay({640, 360, 0});
    ExpectNear(ray.direction, object->transform().forward(), 1e-5f);
    // The ray starts on the near plane, 0.3 in front of the camera by default, and not at the
    // camera's position.
    ExpectNear(ray.origin, object->transform().position() + object->transform().forward() * 0.3f);
}

TEST_F(CameraMath, EdgeRaysOpenAtTheFieldOfView) {
    // The default field of view is 60 degrees and measured vertically, so half of it is 30 degrees
    // and the slope is about 0.577. The horizontal slope follows from the aspect ratio: 0.577 *
    // 1280 / 720 is about 1.026.
    const float halfV = Tan(30);
    const float halfH = halfV * 1280.0f / 720.0f;
    struct Case {
        Vector3 screen;
        Vector2 slope; // x and y per unit of depth, in the camera's axes
    };
    // Slopes grow linearly from the centre. Pixel (320, 540) lies halfway to the left edge and
    // halfway to the top, hence half of each edge slope.
    const Case cases[] = {
        {{0, 0, 0}, {-halfH, -halfV}},
        {{1280, 720, 0}, {halfH, halfV}},
        {{1280, 0, 0}, {halfH, -halfV}},
        {{640, 720, 0}, {0, halfV}},
        {{320, 540, 0}, {-halfH / 2, halfV / 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << ", " << k.screen.y);
        const Vector3 slope = LocalSlope(camera->ScreenPointToRay(k.screen));
        EXPECT_NEAR(slope.x, k.slope.x, 1e-4f);
        EXPECT_NEAR(slope.y, k.slope.y, 1e-4f);
    }
    // Top centre: exactly half the vertical field of view off the forward axis.
    EXPECT_NEAR(Vector3::Angle(camera->ScreenPointToRay({640, 720, 0}).direction,
                               object->transform().forward()),
                30.0f, 1e-3f);
    camera->fieldOfView = 90;
    // Half of 90 degrees is 45, whose tangent is 1.
    EXPECT_NEAR(LocalSlope(camera->ViewportPointToRay({0.5f, 1, 0})).y, 1.0f, 1e-4f);
}

TEST_F(CameraMath, WorldToScreenRoundTripKeepsDepth) {
    const Transform& t = object->transform();
    const Vector3 points[] = {t.position() + t.forward() * 5,
                              {4, -1, 20},
                              {-6, 3, 9},
                              t.position() + t.forward() * 0.5f + t.right() * 0.2f};
    for (const Vector3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        const Vector3 screen = camera->WorldToScreenPoint(p);
        // Depth is the distance along the forward axis, not the straight line to the point, so it
        // stays the same as a point moves sideways.
        EXPECT_NEAR(screen.z, Vector3::Dot(p - t.position(), t.forward()), 1e-4f);
        ExpectNear(camera->ScreenToWorldPoint(screen), p);
        // The pick ray through that pixel passes through the point.
        const Ray ray = camera->ScreenPointToRay(screen);
        // Projecting onto the direction gives the ray parameter nearest to p. GetPoint lands on p
        // if the ray really passes through it.
        const float along = Vector3::Dot(p - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), p);
    }
    ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 5), {640, 360, 5});
    // The negative depth is how a caller tells a point behind the camera from a visible one.
    EXPECT_LT(camera->WorldToScreenPoint(t.position() - t.forward()).z, 0); // behind
}

TEST_F(CameraMath, MatricesAgreeWithThePointConversions) {
    const Vector3 p{4, -1, 20};
    const Vector3 view = camera->worldToCameraMatrix().MultiplyPoint3x4(p);
    // Camera space looks along +z here, so view.z is the depth itself and needs no sign change.
    EXPECT_NEAR(view.z, camera->WorldToViewportPoint(p).z, 1e-4f);
    const Vector3 ndc = camera->projectionMatrix().MultiplyPoint(view);
    const Vector3 viewport = camera->WorldToViewportPoint(p);
    // Normalised coordinates run from -1 to 1 and the viewport from 0 to 1, so an ndc of 0 maps to
    // 0.5.
    EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-5f);
    EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-5f);
    ExpectNear(camera->cameraToWorldMatrix().MultiplyPoint3x4(view), p);
    // The near and far planes land on the ends of GL's depth range.
    EXPECT_NEAR(camera->projectionMatrix().MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-4f);
    // 1000 is the default far plane, as 0.3 is the default near plane.
    EXPECT_NEAR(camera->projectionMatrix().MultiplyPoint({0, 0, 1000}).z, 1, 1e-4f);
}

TEST_F(CameraMath, OrthographicRaysAreParallel) {
    camera->orthographic = true;
    camera->orthographicSize = 2;
    const Transform& t = object->transform();
    const Ray top = camera->ViewportPointToRay({0.5f, 1, 0});
    const Ray corner = camera->ViewportPointToRay({0, 0, 0});
    ExpectNear(top.direction, t.forward(), 1e-5f);
    ExpectNear(corner.direction, t.forward(), 1e-5f);
    // orthographicSize is half the view's height, so a size of 2 puts the top edge 2 units above
    // the centre. The origins differ from ray to ray while the direction stays the same.
    ExpectNear(top.origin, t.position() + t.up() * 2 + t.forward() * 0.3f);
    const Vector3 p = t.position() + t.forward() * 7 + t.right() * 1.5f;
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
}

// The main camera is looked up from the current state: it must be enabled, on an active object and
// tagged MainCamera, and the earliest created one wins. Each step below changes one of these
// conditions and asks again.
TEST(CameraMain, FirstEnabledTaggedCameraInCreationOrder) {
    TestHarness h;
    EXPECT_EQ(Camera::main(), nullptr);
    auto make = [](const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    };
    Camera* overlay = make("Overlay", "Untagged");
    Camera* first = make("First", "MainCamera");
    Camera* second = make("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // The list includes untagged cameras; the tag matters just for main.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{overlay, first, second}));

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true); // enabled last, still created first
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    overlay->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), overlay);
    Destroy(overlay->gameObject());
    // The lookup is repeated after a frame step, by which time the destroyed object must no longer
    // be found.
    h.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraFields, ReadFromSceneData) {
    TestHarness h;
    Camera* camera = GameObject::Create("Cam")->AddComponent<Camera>();
    ReadContext context;
    // ReadFields feeds the JSON to Reflect, which names the camera's fields. A rect is given as
    // four numbers: x, y, width and height.
    ReadFields([camera](FieldVisitor& v) { camera->Reflect(v); },
               Json::parse(R"({"fieldOfView": 45, "rect": [0, 0, 0.5, 0.5], "cullingMask": 5,
                               "backgroundColor": "#102030"})"),
               context);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45);
    EXPECT_EQ(camera->rect, Rect(0, 0, 0.5f, 0.5f));
    EXPECT_EQ(camera->cullingMask, 5);
    // Three numbers do not make a rect, so reading throws instead of filling in the missing one.
    EXPECT_THROW(ReadFields([camera](FieldVisitor& v) { camera->Reflect(v); },
                            Json::parse(R"({"rect": [0, 0, 1]})"), context),
                 LoadError);
}

} // namespace
