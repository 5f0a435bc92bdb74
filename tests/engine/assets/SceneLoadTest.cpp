/*
 * Loads the Store scene before each test and compares the live objects with what the scene and its
 * templates should produce: root order, resolved references, object members and template instances
 * with overrides. The fixture looks up three nested objects once and keeps raw pointers to them,
 * which are good only while that scene stays loaded. The last test goes to the asset database
 * directly and looks at a template built from other templates, before and after it is copied.
 */
#include "AssetTestSupport.h"

#include "engine/assets/SceneManager.h"

namespace assettest {
namespace {

class SceneLoadTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // store, door and wing without checking them again.
        ASSERT_TRUE(SceneManager::LoadScene("Store"));
        store = Root("Store");
        ASSERT_NE(store, nullptr);
        door = Child(*store, "Door");
        ASSERT_NE(door, nullptr);
        wing = Child(*door, "Wing");
        ASSERT_NE(wing, nullptr);
    }

    GameObject* store = nullptr;
    GameObject* door = nullptr;
    GameObject* wing = nullptr;
};

TEST_F(SceneLoadTest, RootsKeepFileOrderAndBelongToTheLoadedScene) {
    std::vector<std::string> names;
    for (GameObject* root : world.Roots()) names.push_back(root->GetName());
    // An instance placed by a scene has a plain name, "Shelf", and not the "Shelf(Clone)" that
    // Instantiate gives a copy.
    EXPECT_EQ(names, (std::vector<std::string>{"Store", "Shelf A", "Shelf", "Manager"}));
    for (GameObject* root : world.Roots()) {
        EXPECT_FALSE(root->IsTemplate());
        // 1 is the build index of Store, not a running count of loaded scenes.
        EXPECT_EQ(root->scene(), 1);
    }
}

TEST_F(SceneLoadTest, ReferencesResolveForwardBackwardAndToComponents) {
    auto* storeMarker = store->GetComponent<Marker>();
    auto* doorMarker = door->GetComponent<Marker>();
    auto* wingMarker = wing->GetComponent<Marker>();
    ASSERT_TRUE(storeMarker && doorMarker && wingMarker);

    EXPECT_EQ(storeMarker->target.Get(), wing); // forward, two levels down
    // The name seen during Awake. Wing comes later in the file than the marker that refers to it,
    // so references have to be resolved before the first Awake runs.
    EXPECT_EQ(storeMarker->targetAtAwake, "Wing");
    EXPECT_EQ(Root("Shelf A")->GetComponent<Marker>()->targetAtAwake, "Store"); // a "set" field
    EXPECT_EQ(storeMarker->peer.Get(), doorMarker); // {"ref", "component"}
    EXPECT_EQ(doorMarker->target.Get(), store);     // backward, to the parent
    EXPECT_EQ(wingMarker->peer.Get(), doorMarker);  // a component's own id
    ASSERT_EQ(doorMarker->points.size(), 2u);       // a game object read as its transform
    EXPECT_EQ(doorMarker->points[0].Get(), &wing->transform());
    EXPECT_EQ(doorMarker->points[1].Get(), &store->transform());

    // Comparing pointers shows that the scene and this later call share one loaded asset rather
    // than two equal copies.
    EXPECT_EQ(storeMarker->product.Get(), database.LoadDataAsset("Resources/Products/Milk"));
    EXPECT_EQ(storeMarker->value, 1);
}

TEST_F(SceneLoadTest, ObjectMembersSetTheTransformTagLayerAndActiveFlag) {
    const Transform& t = door->transform();
    EXPECT_EQ(t.localPosition(), Vector3(1, 2, 3));
    // Small whole numbers are exact in a float, so position and scale are compared directly, while
    // an angle may come back slightly rounded.
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(door->tag(), "Door");
    EXPECT_EQ(door->layer(), 3);
    EXPECT_EQ(store->tag(), "Untagged");

    EXPECT_FALSE(wing->activeSelf());                                  // and so never woken
    EXPECT_NEAR(wing->transform().localEulerAngles().y, 90.0f, 1e-3f); // quaternion form
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "wing.Awake"), 0);
    // The door's entry proves that the journal was recording, so the zero for the wing is not just
    // an empty journal.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "door.Awake"), 1);
}

TEST_F(SceneLoadTest, InstancesTakeOverridesExtraChildrenAndTheirOwnInternalReferences) {
    GameObject* shelfA = Root("Shelf A");
    GameObject* plain = Root("Shelf");
    ASSERT_TRUE(shelfA && plain);
    // Fetched after the scene has been built from it, so the checks at the end would see any
    // override written into the template by mistake.
    GameObject* templateRoot = database.LoadTemplate("Templates/Shelf");

    EXPECT_EQ(shelfA->transform().localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(shelfA->tag(), "Furniture"); // from the template
    auto* unitA = shelfA->GetComponent<ShelfUnit>();
    // Overridden: the template itself has 4, as the plain instance shows below.
    EXPECT_EQ(unitA->slots, 6);
    EXPECT_EQ(unitA->product.Get(), database.LoadDataAsset("Resources/Products/Bread"));
    auto* markerA = shelfA->GetComponent<Marker>();
    EXPECT_EQ(markerA->label, "shelfA");
    // An override can point outside its instance, here at another root of the scene.
    EXPECT_EQ(markerA->target.Get(), store);

    // The template's internal references point into each instance, never at the template.
    GameObject* slot0 = Child(*shelfA, "Slot 0");
    ASSERT_NE(slot0, nullptr);
    EXPECT_EQ(unitA->firstSlot.Get(), slot0->GetComponent<ShelfSlot>());
    for (const char* name : {"Slot 0", "Slot 1"})
        EXPECT_EQ(Child(*shelfA, name)->GetComponent<ShelfSlot>()->owner.Get(), unitA);
    EXPECT_EQ(Child(*plain, "Slot 1")->GetComponent<ShelfSlot>()->owner.Get(),
              plain->GetComponent<ShelfUnit>());

    // Extra children come after the template's; they may reference the instance.
    ASSERT_EQ(shelfA->transform().childCount(), 3u);
    // Indices 0 and 1 are the template's two slots, so the extra child sits at 2.
    GameObject& tag = shelfA->transform().GetChild(2).gameObject();
    EXPECT_EQ(tag.GetName(), "Price Tag");
    EXPECT_EQ(tag.GetComponent<Marker>()->target.Get(), shelfA);
    EXPECT_EQ(Root("Manager")->GetComponent<Marker>()->peer.Get(), markerA);

    // Without overrides an instance is the template; overrides never leak back into it.
    EXPECT_EQ(plain->GetComponent<ShelfUnit>()->slots, 4);
    EXPECT_EQ(plain->GetComponent<Marker>()->label, "shelf");
    EXPECT_EQ(templateRoot->GetComponent<ShelfUnit>()->slots, 4);
    // The plain instance shares the template's product asset; shelfA's change to Bread reached
    // neither of them.
    EXPECT_EQ(templateRoot->GetComponent<ShelfUnit>()->product.Get(),
              plain->GetComponent<ShelfUnit>()->product.Get());
    EXPECT_EQ(templateRoot->transform().childCount(), 2u);
}

TEST_F(SceneLoadTest, TemplatesMayNestInstancesOfOtherTemplates) {
    GameObject* aisle = database.LoadTemplate("Templates/Aisle");
    ASSERT_TRUE(aisle->IsTemplate());
    EXPECT_EQ(aisle->GetName(), "Aisle"); // unnamed template roots take the file's name
    GameObject* left = Child(*aisle, "Left");
    GameObject* right = Child(*aisle, "Right");
    ASSERT_TRUE(left && right);
    // The template flag has to reach nested instances and their children too, not just the root.
    EXPECT_TRUE(left->IsTemplate() && Child(*left, "Slot 0")->IsTemplate());
    EXPECT_EQ(left->GetComponent<ShelfUnit>()->slots, 4);
    EXPECT_EQ(right->GetComponent<ShelfUnit>()->slots, 2);
    EXPECT_EQ(aisle->GetComponent<Marker>()->target.Get(), right);
    // The first slot's parent is Right itself, so the reference was redirected into this nested
    // instance and points neither at the Shelf template nor at Left.
    EXPECT_EQ(right->GetComponent<ShelfUnit>()->firstSlot->gameObject().transform().parent(),
              &right->transform());

    // Copying has to redirect references on two levels: the aisle's own marker, and the slots
    // inside the nested Right shelf.
    GameObject* copy = world.Instantiate(*aisle);
    GameObject* copyRight = Child(*copy, "Right");
    EXPECT_EQ(copy->GetComponent<Marker>()->target.Get(), copyRight);
    EXPECT_EQ(Child(*copyRight, "Slot 1")->GetComponent<ShelfSlot>()->owner.Get(),
              copyRight->GetComponent<ShelfUnit>());
}

} // namespace
} // namespace assettest
