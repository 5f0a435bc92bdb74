/*
 * Loads the shipped store and fires the counter's animation triggers by hand, without a sale,
 * comparing a part's transform before, during and after each movement. The drawer, the coin and
 * the cashier are checked in turn in one scene, and each has to come back to rest. The waits are
 * tuned to the clips, so a change to a clip's length can need a new wait here.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "tests/support/StoreFixture.h"

namespace Veltrane::Marlowick {
namespace {

engine::Transform& Part(engine::GameObject& root, const char* name) {
    engine::Transform* part = root.transform().Find(name);
    EXPECT_NE(part, nullptr) << name;
    return *part;
}

// The shipped counter's drawer slides out and back, its coin turns over and the cashier
// leans in: the triggers the sale fires move something the player sees.
TEST(CounterAnimation, TheDrawerCoinAndCashierOfTheShippedCounterMoveOnTheirTriggers) {
    testsupport::StoreFixture scene;
    ASSERT_TRUE(scene.LoadStore());
    scene.Step(2);
    CheckoutCounter& counter = *engine::FindObjectOfType<CheckoutCounter>();

    engine::Animator* drawer = counter.DrawrAnimation.Get();
    ASSERT_NE(drawer, nullptr);
    engine::Transform& tray = Part(drawer->gameObject(), "Tray");
    const float shut = tray.localPosition().z;
    // Opening moves the tray towards negative z, by more than 0.2.
    drawer->SetTrigger("Open");
    scene.StepSeconds(0.5);
    EXPECT_LT(tray.localPosition().z, shut - 0.2f) << "the drawer stands open";
    drawer->SetTrigger("Closs");
    scene.StepSeconds(0.5);
    EXPECT_NEAR(tray.localPosition().z, shut, 1e-3f);

    engine::GameObject* coin = counter.coin.Get();
    ASSERT_NE(coin, nullptr);
    engine::Transform& face = Part(*coin, "Face");
    coin->GetComponent<engine::Animator>()->SetTrigger("Flip");
    scene.StepSeconds(0.2);
    EXPECT_GT(face.localPosition().y, 0.05f) << "the coin is in the air";
    scene.StepSeconds(0.5);
    EXPECT_NEAR(face.localPosition().y, 0, 1e-3f) << "and lands where it lay";

    counter.SetHasCashier(true);
    // The cashier is switched on first and given two frames before being asked to take a payment.
    scene.Step(2);
    Cashier& cashier = *counter.cashier.Get();
    cashier.TakePayment();
    scene.StepSeconds(0.35);
    EXPECT_GT(cashier.transform().localEulerAngles().x, 5.0f) << "leaning over the counter";
    scene.StepSeconds(1.0);
    // Compares rotations by angle because Euler angles wrap: a rest pose off by -0.2 degrees would
    // read as 359.8.
    EXPECT_NEAR(engine::Quaternion::Angle(cashier.transform().localRotation(),
                                          engine::Quaternion::identity),
                0, 0.5f);
}

} // namespace
} // namespace Veltrane::Marlowick
