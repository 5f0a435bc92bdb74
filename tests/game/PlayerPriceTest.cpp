// The set-price button follows the shelf the free player aims at; pressing it opens the price
// editor for the shelf's product and keeps the player Busy until the editor closes.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/ProductContainer/Shelf.h"
#include "game/UI/PriceCustomizer.h"
#include "game/UI/UIManager.h"
#include "tests/game/PlayerScene.h"

using namespace playertest;
using State = PlayerController::State;

namespace {

// A unit with a stocked shelf straight ahead and an empty one to the right, and a display
// with its set-price button and price editor.
struct PriceScene : PlayerScene {
    // These initialisers run after the PlayerScene base is complete, so they can already use
    // AddPlayer and assets. The constructor body then builds the shelves and the display around
    // them.
    PlayerController& player = AddPlayer();
    Product* cereal = dynamic_cast<Product*>(assets.Load("Resources/Products/Cereal"));
    Shelf* stocked = nullptr;
    Shelf* empty = nullptr;
    UIManager* ui = nullptr;
    engine::Button* button = nullptr;
    PriceCustomizer* editor = nullptr;

    PriceScene() {
        engine::GameObject* unit = engine::GameObject::Create("Unit");
        stocked = AddShelf(*unit, {0, 1.7f, 2});
        empty = AddShelf(*unit, {2, 1.7f, 0});
        // Both shelves are already children of the unit when this component is added, so it can
        // find them from its first moment.
        unit->AddComponent<ShelvingUnit>();
        stocked->RestoreProducts(cereal, 2);

        engine::GameObject* hud = engine::GameObject::Create("HUD");
        ui = hud->AddComponent<UIManager>();
        engine::GameObject* setPrice = engine::GameObject::Create("SetPrice");
        button = setPrice->AddComponent<engine::Button>();
        // The button and the editor are handed over before the first frame, so the display has
        // both when it starts.
        ui->setPriceButton = button;
        engine::GameObject* panel = engine::GameObject::Create("PriceCustomizer");
        editor = panel->AddComponent<PriceCustomizer>();
        ui->priceCustomizer = editor;
        harness.Step(); // the display hides its buttons, the player aims at the stocked shelf
    }

    Shelf* AddShelf(engine::GameObject& unit, const engine::Vector3& position) {
        engine::GameObject* object =
            AddBlock("Shelf", position, {1.1f, 0.3f, 0.44f}, LayerOf(&GameConfig::ShelfLayer));
        // Passing true keeps the world position, so the shelf stays where AddBlock put it whatever
        // the unit's own transform is.
        object->transform().SetParent(&unit.transform(), true);
        // A trigger does not block bodies, yet the aiming ray still has to find it for lastShelf
        // to be set.
        object->GetComponent<engine::BoxCollider>()->isTrigger = true;
        return object->AddComponent<Shelf>();
    }

    bool ButtonShown() const { return button->gameObject().activeSelf(); }
    // The click event is raised directly, so a press also arrives while the button is hidden or
    // after the scene has changed under it.
    void Press() const { button->onClick.Invoke(); }
};

TEST(PlayerPrices, TheButtonFollowsTheAimedShelf) {
    PriceScene scene;
    // The constructor has already stepped one frame, so the first aim is settled here.
    EXPECT_EQ(scene.player.lastShelf, scene.stocked);
    EXPECT_TRUE(scene.ButtonShown());
    scene.Face(90);
    scene.harness.Step();
    EXPECT_EQ(scene.player.lastShelf, scene.empty);
    EXPECT_FALSE(scene.ButtonShown()) << "a shelf without goods has no price to set";
    scene.Face(0);
    scene.harness.Step();
    EXPECT_TRUE(scene.ButtonShown());
    scene.Face(180);
    scene.harness.Step();
    EXPECT_FALSE(scene.ButtonShown());
    EXPECT_FALSE(scene.player.lastShelf);
}

TEST(PlayerPrices, PressingEditsTheProductUntilTheEditorCloses) {
    PriceScene scene;
    scene.Press();
    // No frame runs between the press and these checks: the state, the product and the button all
    // change within the click itself.
    EXPECT_EQ(scene.player.CurrentState(), State::Busy);
    EXPECT_EQ(scene.editor->Product(), scene.cereal);
    EXPECT_FALSE(scene.ButtonShown());
    scene.player.LeavePriceCustomizer();
    EXPECT_EQ(scene.player.CurrentState(), State::Free);
    EXPECT_FALSE(scene.editor->gameObject().activeSelf());
}

TEST(PlayerPrices, APressIsCheckedWhenItHappens) {
    struct Case {
        const char* what;
        bool emptyTheShelf;
        State state;
    };
    const Case cases[] = {
        {"a customer took the last product", true, State::Free},
        {"the player picked something up", false, State::Holding},
        {"the player sat down at the computer", false, State::Busy},
    };
    for (const Case& c : cases) {
        PriceScene scene;
        ASSERT_TRUE(scene.ButtonShown()) << c.what;
        // Taking models until null comes back empties the shelf, which leaves the player's aim on
        // it unchanged. No frame follows before the press, so the press has to look at the shelf
        // again.
        if (c.emptyTheShelf)
            while (engine::GameObject* model = scene.stocked->TakeProductModel())
                engine::Destroy(model);
        scene.player.SetCurrentState(c.state);
        scene.Press();
        EXPECT_EQ(scene.player.CurrentState(), c.state) << c.what;
        // In the Busy case the state alone proves nothing, since opening the editor would also
        // leave the player Busy. The editor having no product is what shows that it stayed shut.
        EXPECT_EQ(scene.editor->Product(), nullptr) << c.what;
        EXPECT_FALSE(scene.ButtonShown()) << c.what;
    }
}

TEST(PlayerPrices, AShelfDestroyedBeforeThePressOpensNothing) {
    PriceScene scene;
    engine::Destroy(&scene.stocked->gameObject());
    // Destruction takes effect at the end of a frame, so this step makes sure the shelf is really
    // gone when the press arrives.
    scene.harness.Step();
    scene.Press();
    EXPECT_EQ(scene.player.CurrentState(), State::Free);
    EXPECT_EQ(scene.editor->Product(), nullptr);
}

} // namespace
