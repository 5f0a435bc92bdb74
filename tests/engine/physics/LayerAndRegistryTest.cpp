// Layer names and masks, and the physics components as scene files see them.
#include "engine/assets/JsonFields.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

// Checks that layer names, layer numbers and mask bits convert into one another, that a mask field
// in JSON may be a number or a list of names, and that the physics components can be looked up by
// name and copied. The two mask tests name layer 8 themselves before resolving it. The last test
// builds a template, instantiates it into the live world and queries that world directly.
class Layers : public PhysicsTest {};

TEST_F(Layers, NamesResolveBothWaysAndMasksCombineThem) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Shelf"), -1);
    LayerMask::SetLayerName(8, "Shelf");
    EXPECT_EQ(LayerMask::NameToLayer("Shelf"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Shelf");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name adds no bit, so the result is 1 + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask("Default", "Shelf", "nothing"), 1 | (1 << 8));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Shelf")).Contains(8));
    EXPECT_FALSE(LayerMask(LayerMask::GetMask("Shelf")).Contains(0));
}

TEST_F(Layers, SceneFilesWriteMasksAsNumbersOrNames) {
    LayerMask::SetLayerName(8, "Shelf");
    ReadContext context;
    LayerMask mask;
    FieldTraits<LayerMask>::Read(mask, JsonValue(Json::array({"Shelf", "Water"})), context);
    EXPECT_EQ(mask.value, (1 << 8) | (1 << 4));
    // A plain number replaces the mask read above; merging with the old bits would give 272 | 5 =
    // 277.
    FieldTraits<LayerMask>::Read(mask, JsonValue(Json(5)), context);
    EXPECT_EQ(mask.value, 5);
    EXPECT_THROW(FieldTraits<LayerMask>::Read(mask, JsonValue(Json::array({"Nowhere"})), context),
                 LoadError);
}

TEST_F(Layers, ComponentsAreRegisteredByNameAndCopyTheirFields) {
    RegisterPhysicsComponents();
    for (const char* name :
         {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "CharacterController"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;

    GameObject* original = h.world.CreateTemplateObject("crate");
    auto* box = original->AddComponent<BoxCollider>();
    box->size = {2, 3, 4};
    box->isTrigger = true;
    original->AddComponent<Rigidbody>()->mass = 7;
    GameObject* copy = Instantiate(*original, {0, 10, 0}, Quaternion::identity);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, Vector3(2, 3, 4));
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, 7.0f);
    // Only the live copy is in the world.
    EXPECT_EQ(h.world.GetSystem<PhysicsWorld>()->ColliderCount(), 1u);
    // No step has run, so the copy has not fallen from y = 10 despite its body.
    EXPECT_EQ(Physics::OverlapSphere({0, 10, 0}, 0.1f).size(), 1u);
}

} // namespace
} // namespace physicstest
