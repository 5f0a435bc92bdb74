/*
 * Follows the checkout counter from queue places through laying out goods to the player's working
 * view, without completing a payment. Each test builds its own CheckoutScene, drives the counter
 * directly or through a coroutine, and then reads its state, monitor text and buttons. The states
 * matter in order: Standby without a customer, Placing while goods are laid out, Scanning once the
 * last one lies there.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "tests/game/CheckoutSystem/CheckoutTestSupport.h"

namespace checkouttest {
namespace {

using State = CheckoutCounter::State;

// Place 0 is the counter's position plus the checkout point, (4, 0, 0) + (0, 0, 1) = (4, 0, 1),
// and each further place adds 0.5 along z. The cashier stands at (4, 0, -1), so the look from
// there is (0, 0, -2) brought to length 1.
TEST(CheckoutCounter, QueuePlacesStandAlongTheLineAndFaceTheTill) {
    CheckoutScene s;
    struct Case {
        int number;
        engine::Vector3 position;
        engine::Vector3 look;
    };
    // Counter at (4, 0, 0), checkout point (0, 0, 1), cashier at local (0, 0, -1).
    const Case cases[] = {
        {0, {4, 0, 1}, {0, 0, -1}},
        {1, {4, 0, 1.5f}, {0, 0, -1}},
        {2, {4, 0, 2}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // Filled in by GetQueuePosition as a second result.
        engine::Vector3 look;
        const engine::Vector3 at = s.counter->GetQueuePosition(c.number, look);
        EXPECT_LT((at - c.position).magnitude(), 1e-5f) << c.number;
        EXPECT_LT((look - c.look).magnitude(), 1e-5f) << c.number;
    }
}

TEST(CheckoutCounter, PlacesEachItemInTurnAndScansOnlyAfterTheLast) {
    CheckoutScene s;
    Product& a = s.AddProduct(100);
    s.customer->Inventory() = {&a, &a, &a};
    s.placing = s.store->StartCoroutine(s.counter->PlaceProducts(s.customer));
    // Starting the coroutine runs it up to its first wait, so the state has changed before any
    // frame is stepped.
    EXPECT_EQ(s.counter->CurrentState(), State::Placing);
    EXPECT_EQ(s.monitor->text(), "\nWaiting...");
    std::vector<double> placedAt;
    // The five-second limit ends the loop if placing never finishes; the count check below then
    // reports it.
    while (s.placing.IsRunning() && engine::Time::time() < 5) {
        s.h.Step();
        if (s.counter->CheckoutItems().size() > placedAt.size()) {
            placedAt.push_back(engine::Time::time());
            // Left out for the third item, because placing the last one may already have switched
            // the counter to Scanning.
            if (placedAt.size() < 3) {
                EXPECT_EQ(s.counter->CurrentState(), State::Placing);
            }
        }
    }
    ASSERT_EQ(placedAt.size(), 3u);
    // A lower bound, since an item appears on a whole frame and may come late; the small tolerance
    // absorbs rounding in the clock.
    EXPECT_GE(placedAt[1] - placedAt[0], 0.2 - 1e-6);
    EXPECT_GE(placedAt[2] - placedAt[1], 0.2 - 1e-6);
    EXPECT_EQ(s.counter->CurrentState(), State::Scanning);
    EXPECT_EQ(s.monitor->text(), "Scanning...\n<color=#00a4ff>Total: $0.00</color>");
    // Layers are indices and masks are bits: 1 << 9 = 512.
    const int itemLayer = 9; // the checkout-item mask 512
    for (const auto& item : s.counter->CheckoutItems()) {
        ASSERT_TRUE(item);
        EXPECT_EQ(item->gameObject().layer(), itemLayer);
        EXPECT_EQ(item->Product(), &a);
        EXPECT_NE(item->GetComponent<engine::Collider>(), nullptr) << "taps must reach it";
    }
}

TEST(CheckoutCounter, ACrowdedCounterStillTakesTheItemAfterItsAttempts) {
    struct Case {
        int maxAttempts;
        int triedFrames;
    };
    // Zero or fewer attempts still try once.
    const Case cases[] = {{3, 3}, {0, 1}, {-5, 1}};
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the counter empty and the product's name 'Product1',
        // which the expected message contains.
        CheckoutScene s;
        // Larger than the whole placement area, so the second item always overlaps the first.
        Product& big = s.AddProduct(100, {2, 2, 2});
        s.counter->maxPlacementAttempts = c.maxAttempts;
        s.customer->Inventory() = {&big, &big};
        // Cleared after the setup, so the warnings collected below come from placing alone.
        s.h.log.Clear();
        s.Place(s.customer->Inventory());
        std::vector<std::string> warnings;
        for (const engine::LogEntry& e : s.h.log.Entries())
            if (e.type == engine::LogType::Warning) warnings.push_back(e.message);
        EXPECT_EQ(s.counter->CheckoutItems().size(), 2u) << c.maxAttempts;
        // One warning for two items: the first finds an empty counter, the second uses up its
        // attempts and is laid down all the same.
        ASSERT_EQ(warnings.size(), 1u) << c.maxAttempts;
        EXPECT_EQ(warnings[0], fmt::format("Could not place product 'Product1' after {} attempts. "
                                           "Placing at last attempted position.",
                                           c.triedFrames));
    }
}

TEST(CheckoutCounter, AnEmptyBasketLeavesTheCounterInStandby) {
    CheckoutScene s;
    s.Place({});
    EXPECT_EQ(s.counter->CurrentState(), State::Standby);
    EXPECT_EQ(s.counter->CurrentCustomer(), nullptr);
    EXPECT_EQ(s.monitor->text(), "\nStandby...");
    // Waits further frames in case a payment would start late for a sale of nothing.
    s.h.Step(60);
    EXPECT_FALSE(s.counter->IsPaymentRunning());
}

TEST(CheckoutCounter, WorkingViewOpensAndClosesAndACashierRefusesThePlayer) {
    CheckoutScene s;
    engine::GameObject* body = s.h.world.CreateObject("Player");
    // The player's object stays inactive; the test needs just the state that the counter sets on
    // it.
    body->SetActive(false);
    auto* player = body->AddComponent<PlayerController>();

    s.counter->Interact(*player);
    EXPECT_TRUE(s.view->gameObject().activeSelf());
    EXPECT_TRUE(s.leaveButton->activeSelf());
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Working);
    EXPECT_EQ(s.counter->WorkingPlayer(), player);

    // Leaving undoes what Interact did: view and button are hidden, the player is free again and
    // the counter forgets who worked there.
    s.counter->ActivateReturnButton();
    EXPECT_FALSE(s.view->gameObject().activeSelf());
    EXPECT_FALSE(s.leaveButton->activeSelf());
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Free);
    EXPECT_EQ(s.counter->WorkingPlayer(), nullptr);

    // Pressed again with nobody working here: only the view is restored.
    s.leaveButton->SetActive(true);
    s.counter->ActivateReturnButton();
    EXPECT_FALSE(s.leaveButton->activeSelf());

    // The player has left by now, so the refusal below is due to the cashier and not to a counter
    // already in use.
    s.counter->SetHasCashier(true);
    EXPECT_TRUE(s.cashier->gameObject().activeSelf());
    s.counter->Interact(*player);
    EXPECT_FALSE(s.view->gameObject().activeSelf());
    // A refused player must not be left in the Working state, where no view would be open for
    // them.
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Free);
    EXPECT_NE(s.Toast().find("A cashier is already working here."), std::string::npos);
}

TEST(CheckoutCounter, TheLeaveButtonFollowsTheStoreEvent) {
    CheckoutScene s;
    // The event's argument is the visibility itself: true shows the button and false hides it,
    // with no player at the counter.
    s.store->CounterButton.Invoke(true);
    EXPECT_TRUE(s.leaveButton->activeSelf());
    s.store->CounterButton.Invoke(false);
    EXPECT_FALSE(s.leaveButton->activeSelf());
}

} // namespace
} // namespace checkouttest
