/*
 * Drives sales through the checkout counter up to the booking and checks the offers, the monitor's
 * text and the store's balance. A sale keeps a fixed order: place the goods, push the random
 * draws, scan, then pay at the drawer or the terminal. Draws are used up in the order they were
 * pushed: the payment kind first, then for cash the exact-change draw and the offer's index.
 * Amounts are compared as Decimal or whole cents, so a difference of one cent shows.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/CheckoutSystem/CheckoutTestSupport.h"

namespace checkouttest {
namespace {

using State = CheckoutCounter::State;
using engine::Decimal;

// The parse result is used unchecked, so the text must be a valid amount.
Decimal Money(const char* text) {
    return *Decimal::Parse(text);
}

// A sale laid on the counter and scanned by the player, with the payment drawn as given.
void Sell(CheckoutScene& s, const std::vector<Product*>& basket, float paymentDraw) {
    // The draw is pushed before the scans because the last scan leads to the payment. One draw is
    // enough for a card; the cash tests push three by hand.
    s.Place(basket);
    s.random.Push(paymentDraw);
    s.ScanAll();
}

// For 12.30 the offers are the exact sum, the note of 50.00 and 15.00, the next multiple of 5.00.
// For 63.45 the note no longer covers the total, which leaves the exact sum and 65.00, and for
// 50.00 all of them coincide.
TEST(CheckoutPayment, CashOffersAreBuiltFromTheExactTotal) {
    struct Case {
        std::int64_t cents;
        std::set<std::string> offers; // every offer a customer may hand over
    };
    const Case cases[] = {
        {1230, {"12.30", "50.00", "15.00"}},
        {6345, {"63.45", "65.00"}},
        {5000, {"50.00"}},
        // Past what a float holds to the cent: 16777217 cents would read as 16777216.
        {16777217, {"167772.17", "167775.00"}},
    };
    for (const Case& c : cases) {
        CheckoutScene s;
        Product& p = s.AddProduct(c.cents);
        s.Place({&p});
        s.counter->ScanItem(*s.counter->CheckoutItems().front());
        std::set<std::string> seen;
        // The picks fall into each quarter of the range from 0 to 1, so each index of a list of up
        // to four offers comes up; the set drops repeats.
        for (float exact : {0.0f, 0.99f})
            for (float pick : {0.0f, 0.26f, 0.51f, 0.76f, 0.99f}) {
                // When no note covers the total, the first value pushed serves as the index
                // instead, and 0.0 and 0.99 still reach the first and last offer. The value left
                // over is drained after each round, or it would shift the draws of the next.
                s.random.Push(exact); // the exact-change draw, made only when a note covers it
                s.random.Push(pick);  // the offer's index
                seen.insert(s.counter->GetRandomPaymentOption().ToString());
                while (s.random.Remaining() > 0) s.random.NextUnit();
            }
        EXPECT_EQ(seen, c.offers) << c.cents;
    }
}

TEST(CheckoutPayment, OfferRounding) {
    CheckoutScene s;
    struct Case {
        int amount, roundedUp, smallestExcess, higher;
    };
    // Amounts are in cents. Up to 5000 the first two results are 5000, and above it the amount
    // itself, as with 5001. The third goes up to the next multiple of 500 and leaves a multiple
    // alone: 500 stays 500, 501 becomes 1000.
    const Case cases[] = {
        {5000, 5000, 5000, 5000}, {5001, 5001, 5001, 5500}, {1, 5000, 5000, 500},
        {500, 5000, 5000, 500},   {501, 5000, 5000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.counter->GetRoundedUpAmount(c.amount), c.roundedUp) << c.amount;
        EXPECT_EQ(s.counter->GetSmallestExcessAmount(c.amount), c.smallestExcess) << c.amount;
        EXPECT_EQ(CheckoutCounter::GetHigherDenomination(c.amount), c.higher) << c.amount;
    }
}

TEST(CheckoutPayment, MonitorTextsThroughACashSale) {
    CheckoutScene s;
    Product& a = s.AddProduct(1000);
    Product& b = s.AddProduct(230);
    EXPECT_EQ(s.monitor->text(), "\nStandby...");
    s.Place({&a, &b});
    EXPECT_EQ(s.monitor->text(), "Scanning...\n<color=#00a4ff>Total: $0.00</color>");
    // Scanned directly, without a frame in between, so the total on the monitor has to change
    // within the scan itself.
    s.counter->CheckoutItems().front()->Scan();
    EXPECT_EQ(s.monitor->text(), "Scanning...\n<color=#00a4ff>Total: $10.00</color>");
    s.random.Push(CashDraw);
    s.random.Push(0.99f); // no exact change
    s.random.Push(0.0f);  // the first offer: 50.00
    s.ScanAll();
    ASSERT_EQ(s.counter->CurrentState(), State::CashPay);
    // The total is 10.00 + 2.30 = 12.30, so 50.00 received leaves 37.70 to give back.
    const std::string head = "Cash Payment\n<color=#00a4ff>Total: $12.30</color>"
                             "\nReceived: $50.00\n<color=yellow>Change: $37.70";
    EXPECT_EQ(s.monitor->text(), head + "\n<color=red>Give: $0.00");
    // The notes make 2000 + 1000 + 500 + 100 + 100 = 3700 and the coins 50 + 10 + 5 + 5 = 70,
    // together 3770 cents. With the full change counted, the last line turns from red to green.
    for (int note : {2000, 1000, 500, 100, 100, 50, 10, 5, 5}) s.drawer->Draw(note);
    EXPECT_EQ(s.monitor->text(), head + "\n<color=green>Give: $37.70");
}

TEST(CheckoutPayment, MonitorTextForACard) {
    CheckoutScene s;
    Product& a = s.AddProduct(1230);
    Sell(s, {&a}, CardDraw);
    ASSERT_EQ(s.counter->CurrentState(), State::CardPay);
    // A card sale has no received sum and no change, so the monitor asks for the total to be typed
    // instead.
    EXPECT_EQ(s.monitor->text(), "Card Payment\n<color=#00a4ff>Total: $12.30</color>"
                                 "\nInput total amount\n in the payment\n terminal.");
}

// A panel over the whole view, as the full-screen ad's backdrop is, takes every tap: the
// customer's cash behind it is not taken until it goes.
TEST(CheckoutPayment, ATapOnAPanelCoveringTheViewTakesNoPayment) {
    CheckoutScene s;
    Product& a = s.AddProduct(1230);
    engine::GameObject* overlay = engine::GameObject::Create("Overlay");
    overlay->AddComponent<engine::RectTransform>();
    // The high sorting order puts this canvas in front, so its image gets the tap first.
    overlay->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::GameObject* backdrop = engine::GameObject::Create("Backdrop");
    backdrop->transform().SetParent(&overlay->transform(), false);
    auto* stretch = backdrop->AddComponent<engine::RectTransform>();
    // Anchored from corner to corner, the image fills the canvas, so a tap in the middle of the
    // screen cannot miss it.
    stretch->SetAnchors({0, 0}, {1, 1});
    backdrop->AddComponent<engine::Image>();
    s.Place({&a});
    s.random.Push(CashDraw);
    s.random.Push(0.99f);
    s.random.Push(0.0f);
    s.ScanAll();
    // The drawer opens when the customer's cash is taken, so a closed drawer shows that the tap
    // did not get through.
    EXPECT_FALSE(s.drawer->gameObject().activeSelf()) << "the tap landed on the panel";

    overlay->SetActive(false);
    // The blocked tap has not spoiled the sale: the same cash is still waiting and can be taken
    // now.
    s.input.Click({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
    s.h.Step(3);
    EXPECT_TRUE(s.drawer->gameObject().activeSelf());
    EXPECT_EQ(s.counter->CustomerMoney(), Money("50.00"));
}

TEST(CheckoutPayment, CashShortIsRefusedExactIsBookedOnce) {
    CheckoutScene s;
    Product& a = s.AddProduct(1230);
    const Decimal before = s.Money();
    const std::int32_t experienceBefore = s.data->Data().CurrentExperience;
    s.Place({&a});
    s.random.Push(CashDraw);
    s.random.Push(0.99f); // no exact change
    s.random.Push(0.0f);  // the first offer: 50.00
    s.ScanAll();
    ASSERT_EQ(s.counter->CustomerMoney(), Money("50.00"));
    EXPECT_TRUE(s.drawer->gameObject().activeSelf());
    EXPECT_FALSE(s.leaveButton->activeSelf()) << "the drawer hides the leave button";

    // This counts 3700 of the 3770 cents due, 70 short, so confirming must book nothing.
    for (int note : {2000, 1000, 500, 100, 100}) s.drawer->Draw(note);
    s.drawer->OnConfirm.Invoke();
    EXPECT_EQ(s.Toast(), Message::ColorTag(Message::Red) +
                             "Insufficient change. Please provide the correct amount.");
    EXPECT_EQ(s.Money(), before);
    EXPECT_EQ(s.counter->GivenChange(), 3700) << "the change counted so far stays";

    s.drawer->Draw(3); // no such coin
    EXPECT_EQ(s.counter->GivenChange(), 3700);
    // Adds the missing 50 + 10 + 10 = 70 to the 3700 kept from the refused attempt; had that been
    // cleared, the sale would be refused again.
    for (int coin : {50, 10, 10}) s.drawer->Draw(coin);
    s.drawer->OnConfirm.Invoke();
    s.drawer->OnConfirm.Invoke(); // a second press before the drawer closes
    // The store gains the price, 50.00 received less 37.70 given, and the second press must not
    // add it again.
    EXPECT_EQ(s.Money(), before + Money("12.30"));
    EXPECT_TRUE(s.leaveButton->activeSelf());
    // The drawer stays up for a while after the booking; these frames let it close and the counter
    // return to standby.
    s.h.Step(30);
    EXPECT_EQ(s.counter->CurrentState(), State::Standby);
    EXPECT_EQ(s.Money(), before + Money("12.30"));
    EXPECT_EQ(s.data->Data().CurrentExperience, experienceBefore + 1) << "one point per item";
    EXPECT_FALSE(s.drawer->gameObject().activeSelf());
    // The drawer is used again for later sales, so a listener left behind would still answer for
    // this one.
    EXPECT_FALSE(s.drawer->OnDraw.HasListeners());
    EXPECT_FALSE(s.drawer->OnConfirm.HasListeners());
    EXPECT_TRUE(s.customer->Inventory().empty());
    EXPECT_TRUE(s.counter->MoneyRenderers().empty());
}

TEST(CheckoutPayment, OverpaidChangeBooksLessAndTheDrawerCannotPayOutMoreThanThereIs) {
    CheckoutScene s;
    Product& a = s.AddProduct(1230);
    s.Place({&a});
    s.random.Push(CashDraw);
    s.random.Push(0.99f); // no exact change
    s.random.Push(0.0f);  // the first offer: 50.00
    s.ScanAll();
    // Set after the cash is handed over and before it is booked, so the 50.00 is not part of this
    // balance and the limit is 10.00 + 50.00.
    s.data->SetPlayerMoney(Money("10.00"));
    // 60.00 is all the store holds with the 50.00 received.
    for (int note : {5000, 1000}) s.drawer->Draw(note);
    // One cent above the limit is ignored, and the 6000 already counted stays as it was.
    s.drawer->Draw(1);
    EXPECT_EQ(s.counter->GivenChange(), 6000);
    s.drawer->OnClear.Invoke();
    EXPECT_EQ(s.counter->GivenChange(), 0);
    for (int note : {2000, 2000}) s.drawer->Draw(note);
    s.drawer->OnConfirm.Invoke();
    // Giving 40.00 where 37.70 is due is accepted at the store's cost: 10.00 + 50.00 - 40.00 =
    // 20.00, which is 2.30 less than with exact change.
    EXPECT_EQ(s.Money(), Money("20.00"));
}

TEST(CheckoutPayment, CardExactAmountAcceptedOtherRefusedAndBookedOnce) {
    CheckoutScene s;
    Product& a = s.AddProduct(1230);
    const Decimal before = s.Money();
    Sell(s, {&a}, CardDraw);
    ASSERT_TRUE(s.terminal->gameObject().activeSelf());
    // Types 12.31, one cent above the total, to show that the terminal accepts no near miss.
    for (const char* key : {"1", "2", ".", "3", "1"}) s.terminal->Append(key);
    s.terminal->ConfirmAmount();
    EXPECT_EQ(s.Toast(),
              Message::ColorTag(Message::Red) + "Invalid amount. Please enter a valid amount.");
    EXPECT_EQ(s.Money(), before);
    EXPECT_TRUE(s.leaveButton->activeSelf()) << "shown again whatever the counter decides";

    // Removes the last digit and leaves 12.3, which must count as 12.30: the amounts are compared
    // by value, not as text.
    s.terminal->Append("back");
    s.terminal->ConfirmAmount();
    // Pressed again before the terminal closes; the balance below must hold one sale.
    s.terminal->ConfirmAmount();
    EXPECT_EQ(s.Money(), before + Money("12.30"));
    s.h.Step(30);
    EXPECT_EQ(s.counter->CurrentState(), State::Standby);
    EXPECT_EQ(s.Money(), before + Money("12.30"));
    EXPECT_FALSE(s.terminal->gameObject().activeSelf());
    EXPECT_FALSE(s.terminal->OnConfirm.HasListeners());
}

TEST(CheckoutPayment, ACashierHiredDuringACardPaymentLeavesNoPanelOpen) {
    CheckoutScene s;
    Product& a = s.AddProduct(500);
    Sell(s, {&a}, CardDraw);
    // Hired when the goods are already scanned and the terminal is open, so the sale in progress
    // stays with the player and has to be finished there.
    s.counter->SetHasCashier(true);
    EXPECT_FALSE(s.counter->IsAutoScanning()) << "nothing left to scan";
    for (const char* key : {"5"}) s.terminal->Append(key);
    s.terminal->ConfirmAmount();
    s.h.Step(30);
    EXPECT_EQ(s.counter->CurrentState(), State::Standby);
    // The counter now has a cashier, yet the panel opened for the player must still close and let
    // go of its listener.
    EXPECT_FALSE(s.terminal->gameObject().activeSelf());
    EXPECT_FALSE(s.terminal->OnConfirm.HasListeners());
}

TEST(CheckoutPayment, ADoubleScanCountsOnceAndStartsOnePayment) {
    CheckoutScene s;
    Product& a = s.AddProduct(250);
    s.Place({&a, &a});
    const Decimal before = s.Money();
    // The reference is kept because a scanned item leaves the counter's list at once, while the
    // object itself is still there to be scanned again.
    CheckoutItem& first = *s.counter->CheckoutItems().front();
    first.Scan();
    first.Scan();
    EXPECT_EQ(s.counter->TotalPrice(), Money("2.50"));
    EXPECT_EQ(first.gameObject().layer(), 0) << "off the layer the player's taps reach";
    // The first item has left the list, so the front is now the second one.
    CheckoutItem& last = *s.counter->CheckoutItems().front();
    // Pushed before the scan that empties the counter, since that scan starts the payment and uses
    // the draw.
    s.random.Push(CardDraw);
    last.Scan();
    last.Scan();
    EXPECT_EQ(s.counter->TotalPrice(), Money("5.00"));
    s.h.Step();
    // The card is handed over by a tap on it.
    s.input.Click({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
    s.h.Step(3);
    for (const char* key : {"5"}) s.terminal->Append(key);
    s.terminal->ConfirmAmount();
    s.h.Step(30);
    // Twice 2.50; a second payment started by the repeated scan would show here as a further 5.00.
    EXPECT_EQ(s.Money(), before + Money("5"));
    EXPECT_EQ(s.data->Data().CurrentExperience, 2) << "one point per item, not per tap";
}

TEST(CheckoutPayment, APaymentStartsOnlyOnceAllTheGoodsAreOnTheCounter) {
    CheckoutScene s;
    Product& a = s.AddProduct(300);
    s.customer->Inventory() = {&a, &a};
    s.placing = s.store->StartCoroutine(s.counter->PlaceProducts(s.customer));
    // Stops in the gap between the two items, when one lies on the counter and the other is still
    // in the customer's basket.
    ASSERT_TRUE(s.h.StepUntil([&] { return !s.counter->CheckoutItems().empty(); }, 120));
    // This empties the counter's list for a moment, which must not be taken for the end of the
    // sale.
    s.counter->CheckoutItems().front()->Scan();
    EXPECT_EQ(s.counter->CurrentState(), State::Placing) << "no payment before the goods are out";
    ASSERT_TRUE(s.h.StepUntil([&] { return !s.placing.IsRunning(); }, 120));
    s.random.Push(CardDraw);
    s.counter->CheckoutItems().front()->Scan();
    s.h.Step(3);
    ASSERT_EQ(s.counter->CurrentState(), State::CardPay);
    // The item scanned during placing counts towards the total: 3.00 + 3.00.
    EXPECT_EQ(s.counter->TotalPrice(), Money("6.00"));
}

TEST(CheckoutPayment, CashierScansOnePerSecondAndBooksASecondAfterTheHandOver) {
    CheckoutScene s;
    Product& a = s.AddProduct(199);
    s.counter->SetHasCashier(true);
    // A second scanning routine would take two items a second and break the times checked below.
    s.counter->SetHasCashier(true); // hired twice: still one cashier at work
    const Decimal before = s.Money();
    s.Place({&a, &a});
    const double placed = engine::Time::time();
    EXPECT_TRUE(s.counter->IsAutoScanning());
    std::vector<double> scans;
    double booked = 0;
    std::size_t left = 2;
    while (engine::Time::time() - placed < 6) {
        s.h.Step();
        // A shorter list means an item was scanned; remembering the new length records each scan
        // once, at the frame it happened.
        if (s.counter->CheckoutItems().size() < left) {
            left = s.counter->CheckoutItems().size();
            scans.push_back(engine::Time::time() - placed);
        }
        // Keeps the time of the first change in the balance, as zero means not booked yet.
        if (booked == 0 && s.Money() != before) booked = engine::Time::time() - placed;
    }
    ASSERT_EQ(scans.size(), 2u);
    EXPECT_NEAR(scans[0], 1.0, 0.05);
    EXPECT_NEAR(scans[1], 2.0, 0.05);
    // Payment starts a second after the last scan, then the hand-over (0.3 s to the cashier's
    // take, 0.7 s more and a frame) and a second more.
    EXPECT_NEAR(booked, 5.0, 0.1);
    EXPECT_EQ(s.Money(), before + Money("3.98"));
    EXPECT_EQ(s.data->Data().CurrentExperience, 0) << "the cashier's scans earn nothing";
    EXPECT_EQ(s.counter->CurrentState(), State::Standby);
    EXPECT_FALSE(s.drawer->gameObject().activeSelf()) << "no drawer for the cashier";
}

} // namespace
} // namespace checkouttest
