/*
 * Checks how a customer holds out cash or a card, and how it enters the store. The payment tests
 * run the HandsPayment coroutine on a customer whose own behaviour is disabled, so that the
 * coroutine alone drives the hand. With a cashier it ends by itself, and without one it waits for
 * a tap that hits the payment object on screen. The last test leaves the customer enabled and lets
 * it walk in from the street.
 */
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/Customer/Objs.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "tests/game/Customer/CustomerTestSupport.h"

namespace customertest {
namespace {

using engine::Vector3;

class CustomerPaying : public CustomerScene {
protected:
    // A still customer 1.5 m in front of the camera, facing it.
    Customer& FacingTheCamera() {
        // The view direction is flattened to the ground before it is normalised, so a camera that
        // looks down still gives a distance of 1.5 m along the floor. The customer's height is
        // then set to 0.
        const engine::Transform& eye = Camera().transform();
        Vector3 ahead = eye.forward();
        ahead.y = 0;
        ahead = ahead.normalized();
        Vector3 at = eye.position() + ahead * 1.5f;
        at.y = 0;
        Customer& customer = Make(at);
        customer.SetEnabled(false);
        customer.transform().SetRotation(engine::Quaternion::LookRotation(-ahead));
        return customer;
    }
    engine::Camera& Camera() const { return *engine::Camera::main(); }
    // Projects the object's position to the screen and drops the depth, which gives the point
    // where a click should land.
    engine::Vector2 OnScreen(const engine::GameObject& object) const {
        const Vector3 p = Camera().WorldToScreenPoint(object.transform().position());
        return {p.x, p.y};
    }
};

TEST_F(CustomerPaying, TheCashAndCardAreHiddenOnThePaymentLayerUntilTheHandGoesOut) {
    // Runs over every customer template, since each has its own hands, basket and animator to set
    // up.
    for (std::size_t i = 0; i < store->customerTemplates.size(); ++i) {
        Customer& customer = Make({0, 0, 4}, i);
        const HandAttachments& hands = *customer.handAttachments;
        // The config stores a mask and an object stores an index, so a mask of 1024 becomes layer
        // 10.
        const int layer = LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().PaymentLayer());
        for (const engine::GameObject* object : {hands.Cash(), hands.Card()}) {
            ASSERT_NE(object, nullptr) << i;
            EXPECT_FALSE(object->activeSelf()) << i;
            EXPECT_EQ(object->layer(), layer) << i;
            EXPECT_NE(object->GetComponent<engine::Collider>(), nullptr)
                << "a tap needs a collider";
        }
        const Objs* objs = customer.GetComponent<Objs>();
        ASSERT_NE(objs, nullptr);
        ASSERT_NE(objs->Basket(), nullptr);
        EXPECT_FALSE(objs->Basket()->activeSelf()) << "the basket shows inside the store";
        ASSERT_NE(customer.animator(), nullptr);
        for (const char* name : {"IsMoving", "IsPaying", "PickLow", "PickMedium", "PickHigh"})
            EXPECT_TRUE(customer.animator()->HasParameter(name)) << name;
    }
}

TEST_F(CustomerPaying, WithACashierTheHandIsOutForASecondAndAFrame) {
    Customer& customer = FacingTheCamera();
    engine::GameObject* figure = scene.harness.world.CreateObject("Cashier");
    engine::Handle<Cashier> cashier(figure->AddComponent<Cashier>());
    // True asks for cash and false, as in the next test, for the card. The hand is checked without
    // a step in between, so the coroutine has to show it as soon as it starts.
    const engine::Coroutine paying = customer.StartCoroutine(customer.HandsPayment(true, cashier));
    EXPECT_TRUE(customer.handAttachments->Cash()->activeSelf());
    EXPECT_FALSE(customer.handAttachments->Card()->activeSelf());
    EXPECT_TRUE(customer.animator()->GetBool("IsPaying"));
    // Still running after 0.98 s and over within another 0.1 s, which brackets the end just past
    // one second.
    StepSeconds(0.98);
    EXPECT_TRUE(paying.IsRunning());
    ASSERT_TRUE(StepUntil([&] { return !paying.IsRunning(); }, 0.1));
    EXPECT_FALSE(customer.handAttachments->Cash()->activeSelf());
    EXPECT_FALSE(customer.animator()->GetBool("IsPaying"));
}

TEST_F(CustomerPaying, WithoutACashierOnlyATapOnThePaymentWaitsForTheHandOver) {
    engine::ScriptedInput input(scene.harness.world);
    Customer& customer = FacingTheCamera();
    const engine::Coroutine paying = customer.StartCoroutine(customer.HandsPayment(false, {}));
    StepSeconds(0.6); // the arm is out
    const engine::GameObject& card = *customer.handAttachments->Card();
    EXPECT_TRUE(card.activeSelf());
    // The corner of the screen is away from the card, so this tap must not end the wait.
    input.Click({5, 5}); // a tap on nothing
    StepSeconds(0.5);
    EXPECT_TRUE(paying.IsRunning()) << "still holding the card out";
    input.Click(OnScreen(card));
    ASSERT_TRUE(StepUntil([&] { return !paying.IsRunning(); }, 0.5));
    EXPECT_FALSE(card.activeSelf());
}

TEST_F(CustomerPaying, StepsInsideOnceWithTheBasketAndTheBell) {
    ShelvingUnit& unit = *units.front();
    StockOnly(unit, ShelfProduct(), 5);
    const engine::Transform& street = *store->spawnPoints.front();
    Customer& customer = Make(street.position());
    const engine::GameObject& basket = *customer.GetComponent<Objs>()->Basket();
    Step();
    // Empties the recorded sounds, so the count at the end starts from the street.
    Sounds();
    EXPECT_FALSE(customer.IsInside());
    EXPECT_FALSE(basket.activeSelf());
    ASSERT_TRUE(StepUntil([&] { return customer.IsInside(); }, 40)) << "walks in by itself";
    EXPECT_TRUE(store->IsWithinStore(customer.transform().position()));
    EXPECT_TRUE(basket.activeSelf());
    // Three more seconds inside give a second bell the chance to ring and be counted.
    StepSeconds(3);
    const std::vector<std::string> played = Sounds();
    // Searching for "ell" matches a clip name with either Bell or bell in it.
    EXPECT_EQ(std::count_if(
                  played.begin(), played.end(),
                  [](const std::string& clip) { return clip.find("ell") != std::string::npos; }),
              1)
        << "one bell";
}

} // namespace
} // namespace customertest
