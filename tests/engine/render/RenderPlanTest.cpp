/*
 * Checks how a scene becomes a frame plan: which renderers are kept, in what order they draw,
 * which lights count, and which mesh detail is picked. Each test places objects, calls Plan and
 * reads the resulting lists, so no pixels are drawn. Many tests change one flag and plan again,
 * relying on each plan reflecting the scene as it is at that moment.
 */
#include "RenderFixture.h"

#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace rendertest;

namespace {

// The three boxes that fail do so for different reasons, and each one has to be counted in culled.
TEST_F(RenderFixture, DrawsWhatIsInFrontAndCullsTheRest) {
    Box({0, 0, 5});
    Box({0, 0, -5});   // behind the camera
    Box({500, 0, 5});  // far off to the side
    Box({0, 0, 2000}); // past the far plane
    const FramePlan plan = Plan();
    ASSERT_EQ(plan.opaque.size(), 1u);
    EXPECT_TRUE(plan.opaque[0].model.GetPosition() == Vector3(0, 0, 5));
    EXPECT_EQ(plan.culled, 3u);
}

// Four of the five boxes are ruled out, each by a different rule, which leaves the plain one.
// Undoing three of the rules must bring exactly those boxes back.
TEST_F(RenderFixture, OnlyEnabledRenderersOnActiveObjectsOnVisibleLayersDraw) {
    MeshRenderer* disabled = Box({0, 0, 5});
    MeshRenderer* inactive = Box({1, 0, 5});
    MeshRenderer* hiddenLayer = Box({-1, 0, 5});
    MeshRenderer* destroyed = Box({0, 1, 5});
    Box({0, -1, 5});
    disabled->SetEnabled(false);
    inactive->gameObject().SetActive(false);
    hiddenLayer->gameObject().SetLayer(5);
    // The mask holds one bit per layer, so this clears bit 5 and leaves the other layers visible.
    camera->cullingMask = ~(1 << 5);
    Destroy(&destroyed->gameObject());
    // A frame passes after Destroy, so the test says nothing about a plan built in the same frame.
    harness.Step();
    EXPECT_EQ(Plan().opaque.size(), 1u);

    disabled->SetEnabled(true);
    inactive->gameObject().SetActive(true);
    camera->cullingMask = -1;
    // The plain box and the three restored ones. The destroyed box stays gone.
    EXPECT_EQ(Plan().opaque.size(), 4u);
}

TEST_F(RenderFixture, OpaqueRunsGroupByMaterialAndTransparentGoBackToFront) {
    Material* a = NewMaterial(Color::red);
    Material* b = NewMaterial(Color::green);
    Material* glass = NewMaterial({1, 1, 1, 0.5f}, true);
    Box({0, 0, 4}, a);
    Box({0, 0, 6}, b);
    Box({1, 0, 8}, a);
    Box({0, 0, 5}, glass);
    Box({0, 0, 9}, glass);
    Box({0, 0, 7}, glass);
    const FramePlan plan = Plan();
    ASSERT_EQ(plan.opaque.size(), 3u);
    // Equal materials are neighbours, so they can share one instanced call.
    int changes = 0;
    for (std::size_t i = 1; i < plan.opaque.size(); ++i)
        changes += plan.opaque[i].material != plan.opaque[i - 1].material;
    // Two materials in three items give one change when grouped, as in a a b, but two when they
    // alternate as a b a.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(plan.transparent.size(), 3u);
    // The glass boxes sit on the camera's axis, so each distance is simply z. They were added as
    // 5, 9, 7 and must come out as 9, 7, 5.
    EXPECT_FLOAT_EQ(plan.transparent[0].distance, 9);
    EXPECT_FLOAT_EQ(plan.transparent[1].distance, 7);
    EXPECT_FLOAT_EQ(plan.transparent[2].distance, 5);
}

// Lower sorting orders draw first, and within one order the farther sprite does: 9 and 4 share
// order 0, then comes the one with order 1.
TEST_F(RenderFixture, SpritesOrderBySortingOrderBeforeDistance) {
    auto texture = std::make_shared<Texture>(8, 8);
    const auto sprite = [&](float z, int order) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform().SetPosition({0, 0, z});
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sprite.runtimeTexture = texture;
        s->sortingOrder = order;
        return s;
    };
    sprite(3, 1);
    sprite(9, 0);
    sprite(4, 0);
    const FramePlan plan = Plan();
    ASSERT_EQ(plan.transparent.size(), 3u);
    EXPECT_EQ(plan.transparent[0].sortingOrder, 0);
    EXPECT_FLOAT_EQ(plan.transparent[0].distance, 9);
    EXPECT_FLOAT_EQ(plan.transparent[1].distance, 4);
    EXPECT_EQ(plan.transparent[2].sortingOrder, 1);
    // 8 px at 100 px per unit.
    EXPECT_NEAR(plan.transparent[0].mesh->bounds().size().x, 0.08f, 1e-5f);
}

TEST_F(RenderFixture, SunIsTheSettingThenTheFirstDirectionalLight) {
    const auto light = [](LightType type, const Color& color) {
        auto* l = GameObject::Create("Light")->AddComponent<Light>();
        l->type = type;
        l->color = color;
        return l;
    };
    light(LightType::Point, Color::blue);
    Light* first = light(LightType::Directional, Color::red);
    Light* chosen = light(LightType::Directional, Color::green);
    // A quarter turn about x points the light's forward axis from +z to straight down, which is
    // what sunDirection reports.
    first->transform().SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(Plan().lighting.sunColor == Color::red);
    EXPECT_TRUE(Plan().lighting.sunDirection == Vector3::down);

    RenderSettings::SetSun(chosen);
    EXPECT_TRUE(Plan().lighting.sunColor == Color::green);
    // The setting still names this light, but a disabled one is passed over and the first
    // directional light takes its place.
    chosen->SetEnabled(false);
    EXPECT_TRUE(Plan().lighting.sunColor == Color::red);
    first->gameObject().SetActive(false);
    // The point light is still on, yet it does not become the sun.
    EXPECT_FALSE(Plan().lighting.hasSun);
}

// A mask of 0 takes a light out of the plan even when it is the chosen sun. Any set bit keeps it
// in, as the white lamp with only bit 3 shows.
TEST_F(RenderFixture, ALightWithAnEmptyCullingMaskLightsNothing) {
    const auto light = [](LightType type, const Color& color, std::int32_t mask) {
        auto* l = GameObject::Create("Light")->AddComponent<Light>();
        l->type = type;
        l->color = color;
        l->cullingMask = mask;
        return l;
    };
    // The sky's sun lights no object; the scene's own light does, and a dark lamp is left out.
    RenderSettings::SetSun(light(LightType::Directional, Color::red, 0));
    light(LightType::Point, Color::blue, 0);
    EXPECT_FALSE(Plan().lighting.hasSun);
    // The chosen sun has an empty mask, so the search moves on to this directional light.
    light(LightType::Directional, Color::green, -1);
    light(LightType::Point, Color::white, 1 << 3);
    const LightingData lighting = Plan().lighting;
    EXPECT_TRUE(lighting.sunColor == Color::green);
    ASSERT_EQ(lighting.points.size(), 1u);
    EXPECT_TRUE(lighting.points[0].color == Color::white);
}

TEST_F(RenderFixture, KeepsTheFourPointLightsNearestTheCamera) {
    // Lamps are added from far to near, so keeping the first four or leaving them in creation
    // order would fail. Those at 1 to 4 must remain, nearest first.
    for (int i = 6; i >= 1; --i) {
        auto* l = GameObject::Create("Lamp")->AddComponent<Light>();
        l->type = LightType::Point;
        l->transform().SetPosition({0, 0, float(i)});
    }
    const LightingData lighting = Plan().lighting;
    ASSERT_EQ(lighting.points.size(), 4u);
    EXPECT_FLOAT_EQ(lighting.points.front().position.z, 1);
    EXPECT_FLOAT_EQ(lighting.points.back().position.z, 4);
}

// The setting hands back the very pointer it was given, so two sky materials of the same kind are
// still told apart.
TEST_F(RenderFixture, SettingsAreTheWorldsAndSkyIsComparedByIdentity) {
    Material night(ShaderKind::Sky);
    Material day(ShaderKind::Sky);
    RenderSettings::SetSkybox(&day);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::gray);
    EXPECT_TRUE(RenderSettings::skybox() == &day);
    EXPECT_FALSE(RenderSettings::skybox() == &night);
    const FramePlan plan = Plan();
    EXPECT_EQ(plan.sky, &day);
    EXPECT_TRUE(plan.lighting.fog);
    EXPECT_TRUE(plan.lighting.fogColor == Color::gray);

    // Creating a second harness makes its world the one the static settings read, so the fog and
    // sky set above no longer show.
    TestHarness other; // a fresh world starts from the defaults
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

// The outline sits on the parent only, yet it gathers the child's renderer as a second part.
TEST_F(RenderFixture, OutlineFollowsItsEnabledFlagAndCoversChildren) {
    MeshRenderer* parent = Box({0, 0, 5});
    MeshRenderer* child = Box({0, 1, 5});
    child->transform().SetParent(&parent->transform());
    auto* outline = parent->gameObject().AddComponent<Outline>();
    outline->SetEnabled(false);
    EXPECT_TRUE(Plan().outlines.empty());
    outline->SetEnabled(true);
    const FramePlan plan = Plan();
    ASSERT_EQ(plan.outlines.size(), 1u);
    EXPECT_EQ(plan.outlines[0].parts.size(), 2u);
    // The two unit cubes span y from -0.5 to 1.5, so the middle is 0.5. This also relies on
    // SetParent keeping the child's world position.
    EXPECT_TRUE(plan.outlines[0].center == Vector3(0, 0.5f, 5));
}

TEST_F(RenderFixture, SmallOnScreenDrawsTheLowDetailMesh) {
    MeshRenderer* nearBall = Box({0, 0, 3}, nullptr, PrimitiveType::Sphere);
    MeshRenderer* farBall = Box({0, 0, 80}, nullptr, PrimitiveType::Sphere);
    const FramePlan plan = Plan();
    ASSERT_EQ(plan.opaque.size(), 2u);
    // Finds an item by its depth because the order of opaque items is not fixed here. It returns
    // null when nothing matches. Comparing floats exactly works because these positions are whole
    // numbers.
    const auto meshAt = [&](float z) {
        for (const DrawItem& item : plan.opaque)
            if (item.model.GetPosition().z == z) return item.mesh;
        return std::shared_ptr<const Mesh>();
    };
    EXPECT_EQ(meshAt(3), nearBall->filter()->mesh());
    EXPECT_EQ(meshAt(80), farBall->filter()->lowDetailMesh());
    // Without this, the two checks above would also pass if both accessors returned the same mesh.
    EXPECT_NE(meshAt(3), meshAt(80));
}

TEST_F(RenderFixture, BoundsFollowTheTransform) {
    MeshRenderer* r = Box({3, 1, 5}, nullptr, PrimitiveType::Cylinder);
    r->transform().SetLocalScale({2, 1, 2});
    const Bounds b = r->bounds();
    EXPECT_TRUE(b.center == Vector3(3, 1, 5));
    // An unscaled cylinder is 1 x 2 x 1, so doubling x and z gives 2 on each side.
    EXPECT_TRUE(b.size() == Vector3(2, 2, 2));
}

} // namespace
