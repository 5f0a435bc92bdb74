// The in-store computer on the shipped store scene: seating the player, the loading screen,
// the cart, the checkout, the delivery queue and what the save keeps of it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Label.h"
#include "game/Scripts/DeliveryObj.h"
#include "game/UI/PC/ProductListing.h"
#include "tests/game/Store/ComputerScene.h"

namespace computertest {
namespace {

// The first two tests check the computer's text functions without a scene; the others play the
// loaded store through the helpers of ComputerScene. An order's path runs from AddToCart to
// Checkout, which takes the money and turns the cart into a queue with one order per box or piece.
// Stepping the scene then counts the front order down until it is delivered or, with its box gone,
// refunded. Most of these tests set their own prices, money and waits, so the expected sums and
// seconds can be worked out by hand.
std::string Bar(int filled, int empty) {
    return std::string(std::size_t(filled), '|') + std::string(std::size_t(empty), '.');
}

std::string Loading(const std::string& bar, int percent) {
    return "Loading Order Program\nPlease wait...\n<mspace=0.1>[" + bar + "]</mspace>\n" +
           std::to_string(percent) + "%";
}

TEST(PCTexts, LoadingBarRoundsHalfwayToEven) {
    struct Case {
        float elapsed, duration;
        int segments;
        std::string text;
    };
    // Bar and percentage are rounded separately, and only halves tell the rounding rule. 1/2 of 5
    // segments is 2.5 and gives 2, while 0.5/2 of 14 is 3.5 and gives 4, so neither cutting off
    // nor rounding up would pass both. 0.25/2 of 50 is 6.25, so 6 segments, beside 12.5 % shown as
    // 12.
    const Case cases[] = {
        {0, 2, 50, Loading(Bar(0, 50), 0)},      {1, 2, 50, Loading(Bar(25, 25), 50)},
        {1, 2, 5, Loading(Bar(2, 3), 50)},       // 2.5 segments
        {0.5f, 2, 14, Loading(Bar(4, 10), 25)},  // 3.5 segments
        {0.25f, 2, 50, Loading(Bar(6, 44), 12)}, // 12.5 %
        {3, 2, 50, Loading(Bar(50, 0), 100)},    // past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(PC::LoadingText(c.elapsed, c.duration, c.segments), c.text) << c.elapsed;
    EXPECT_EQ(PC::LoadedText(3),
              "Loading Order Program\nPlease wait...\n<mspace=0.1>[|||]</mspace>\n100%");
}

TEST(PCTexts, CountdownsKeepCountingMinutesPastAnHour) {
    // Minutes have no hour to roll over into: 3700 is 61 * 60 + 40, hence 61:40. The row and the
    // computer's own countdown must agree on each value.
    const std::pair<int, const char*> cases[] = {
        {45, "00:45"},   {60, "01:00"},   {125, "02:05"},
        {3600, "60:00"}, {3700, "61:40"}, {0, "00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(DeliveryObj::WaitText(seconds), text) << seconds;
        EXPECT_EQ(PC::CountdownText(seconds), text) << seconds;
    }
    EXPECT_EQ(PC::CountdownText(-1), "00:01"); // a skipped wait's last second
}

class PCTest : public ComputerScene {};

TEST_F(PCTest, UsingTheComputerSeatsThePlayerLoadsAndLeaves) {
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(pc->monitorText->text(), PC::StandbyText);
    pc->Interact(*player);
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Busy);
    EXPECT_FALSE(ui->crosshair->gameObject().activeSelf());
    EXPECT_FALSE(ui->joystick->gameObject().activeSelf());
    // The steps straddle the two limits of the loading screen. One second is inside the two-second
    // load, 2.1 is just past it but inside the half second the full bar stays up, and 2.6 is past
    // both, so the monitor shows.
    StepSeconds(1);
    EXPECT_NE(pc->monitorText->text().find("Please wait..."), std::string::npos);
    EXPECT_FALSE(monitor->gameObject().activeSelf());
    StepSeconds(1.1);
    EXPECT_EQ(pc->monitorText->text(), PC::LoadedText(50));
    EXPECT_FALSE(monitor->gameObject().activeSelf()); // half a second at 100 %
    StepSeconds(0.5);
    EXPECT_TRUE(monitor->gameObject().activeInHierarchy());

    Product& milk = BoxedProduct(data->ProductDB().front()->GetBoxQuantity(), 100);
    pc->AddToCart(milk, 1);
    pc->LeaveCounter();
    EXPECT_EQ(player->CurrentState(), PlayerController::State::Free);
    EXPECT_FALSE(monitor->gameObject().activeSelf());
    EXPECT_TRUE(ui->crosshair->gameObject().activeSelf());
    EXPECT_EQ(pc->monitorText->text(), PC::StandbyText);
    EXPECT_EQ(pc->cart().size(), 1u) << "the cart outlives the visit";
}

TEST_F(PCTest, TheCartKeepsItsEntriesInTheOrderTheyCameAndTellsEveryChange) {
    Product& a = *data->ProductDB()[0];
    Product& b = *data->ProductDB()[1];
    Furniture& piece = *data->FurnitureDB().front();
    int changes = 0;
    // The subscription lasts as long as the token, so it must stay in a variable. The handler
    // writes to changes, which is declared first and so outlives it.
    auto token = pc->OnCartChanged.SubscribeScoped([&](const Cart&) { ++changes; });
    pc->AddToCart(b, 2);
    pc->AddToCart(piece, 1);
    pc->AddToCart(a, 1);
    pc->AddToCart(b, 3);
    ASSERT_EQ(pc->cart().size(), 3u);
    EXPECT_EQ(pc->cart()[0].item.Get(), &b);
    // 2 + 3: adding an item again raises its first entry, which keeps its place at the front.
    EXPECT_EQ(pc->cart()[0].amount, 5);
    EXPECT_EQ(pc->cart()[1].item.Get(), &piece);
    EXPECT_EQ(pc->cart()[2].item.Get(), &a);
    Sounds();
    pc->RemoveFromCart(*data->ProductDB()[2]); // not in the cart
    // Four adds and the removal that found nothing: that one still tells its listeners and clicks.
    // The real removal and the clearing below bring the count to 7.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Click"});
    pc->RemoveFromCart(piece);
    EXPECT_EQ(pc->cart().size(), 2u);
    pc->ClearCart();
    EXPECT_TRUE(pc->cart().empty());
    EXPECT_EQ(changes, 7);
}

TEST_F(PCTest, CheckoutChargesExactlyTheCartOrRefusesWithoutChangingIt) {
    // The full cart costs 76.00: two boxes of 12 at 1.50 make 36.00, and the piece adds 40.00.
    Product& goods = BoxedProduct(12, 150);
    Furniture& piece = Piece(4000);
    struct Case {
        const char* name;
        bool fill;
        const char* money;
        std::string toast;
        const char* left;
    };
    const Case cases[] = {
        {"empty cart", false, "500", Red("Cart is empty. Add products or furnitures first."),
         "500"},
        {"one cent short", true, "75.99", Red("You don't have enough money!"), "75.99"},
        {"exact money", true, "76.00", White("Checkout successful!"), "0"},
        {"more than enough", true, "100", White("Checkout successful!"), "24.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused checkout keeps its cart, so without this the case after "one cent short" would
        // add to it and cost 152.00.
        pc->ClearCart();
        if (c.fill) {
            pc->AddToCart(goods, 2);
            pc->AddToCart(piece, 1);
        }
        SetMoney(c.money);
        // No time passes between cases, so orders paid for earlier are still queued and the new
        // ones start at this index.
        const std::size_t queued = pc->PurchaseOrders().size();
        TakeToast();
        pc->Checkout();
        EXPECT_EQ(TakeToast(), c.toast);
        EXPECT_EQ(data->PlayerMoney(), Money(c.left));
        const bool paid = c.toast == White("Checkout successful!");
        EXPECT_EQ(pc->cart().empty(), paid || !c.fill);
        // An amount of 2 becomes two orders, so each box has its own wait; the piece is the third.
        ASSERT_EQ(pc->PurchaseOrders().size(), queued + (paid ? 3 : 0));
        if (!paid) continue;
        const auto& orders = pc->PurchaseOrders();
        EXPECT_EQ(orders[queued].item.Get(), &goods);
        EXPECT_EQ(orders[queued + 1].item.Get(), &goods);
        EXPECT_EQ(orders[queued + 2].item.Get(), &piece);
        EXPECT_EQ(pc->DeliveryObjList().size(), orders.size());
    }
}

TEST_F(PCTest, OrdersArriveOneAfterAnotherOnTheSecondTheirWaitEnds) {
    Product& goods = BoxedProduct(12, 150);
    goods.orderTime = 3;
    Furniture& piece = Piece(4000);
    piece.orderTime = 2;
    SetMoney("1000");
    pc->AddToCart(goods, 1);
    pc->AddToCart(piece, 1);
    pc->Checkout();
    const auto rowTimer = [&] {
        const auto& rows = pc->DeliveryObjList();
        return rows.empty() ? std::string("-")
                            : rows.front()->GetComponent<DeliveryObj>()->DeliveryTimer->text();
    };
    // What the first row reads and what stands at the delivery point, each 1/60 s.
    std::vector<std::pair<std::string, std::size_t>> seen;
    const std::size_t before = Boxes().size();
    const std::size_t pieces = engine::FindObjectsOfType<Furniture>().size();
    // Six seconds cover both waits, 3 + 2. A reading is kept only when it differs from the last,
    // so a box landing a frame before or after the timer changes would leave an extra entry.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        const std::pair<std::string, std::size_t> now{
            rowTimer(),
            Boxes().size() - before + engine::FindObjectsOfType<Furniture>().size() - pieces};
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        Step();
    }
    // A wait of 3 reads 00:02 from the start, as the second now running is already taken off, and
    // the goods land when 00:00 has stood for its second.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"00:02", 0}, {"00:01", 0}, {"00:00", 0}, // the box's three seconds
        {"00:01", 1}, {"00:00", 1},               // the piece's two, begun as the box lands
        {"-", 2}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(pc->IsProcessing());
    const Box* box = Boxes().back();
    EXPECT_EQ(box->gameObject().GetName(), goods.Box()->gameObject().GetName());
    EXPECT_EQ(box->Quantity(), 12);
    EXPECT_EQ(box->Product(), &goods);
    EXPECT_LT((box->transform().position() - store->DeliveryPoint()->position()).magnitude(), 0.5f);
}

TEST_F(PCTest, ASkipEndsTheWaitAtTheNextTickAndNeverCarriesOver) {
    Product& goods = BoxedProduct(12, 150);
    goods.orderTime = 60;
    SetMoney("1000");
    pc->AddToCart(goods, 2);
    pc->Checkout();
    const std::size_t before = Boxes().size();
    StepSeconds(10.5);
    // Set halfway between two ticks, so it has to wait for the one at 11 seconds. The row then
    // shows a last second, and the box lands at about 12.
    pc->SkipLoop = true;
    StepSeconds(0.5);
    EXPECT_EQ(pc->DeliveryObjList().front()->GetComponent<DeliveryObj>()->DeliveryTimer->text(),
              "00:01");
    EXPECT_FALSE(ui->deliveryTimerText->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(Boxes().size(), before);
    StepSeconds(1);
    EXPECT_EQ(Boxes().size(), before + 1);
    EXPECT_FALSE(pc->SkipLoop) << "the second box waits its whole minute";
    // About 50 seconds into the second box's 60, so a skip that carried over would show here as an
    // early box.
    StepSeconds(50);
    EXPECT_EQ(Boxes().size(), before + 1);
    StepSeconds(10);
    EXPECT_EQ(Boxes().size(), before + 2);
}

// The rows under the shown list: name and countdown of each, in order.
std::vector<std::pair<std::string, std::string>> ListedRows(const PC& pc) {
    std::vector<std::pair<std::string, std::string>> rows;
    // Reads the objects really standing under the list, not the computer's own record of rows, and
    // passes over children that are no delivery row.
    for (engine::Transform* child : pc.SpownPoint->Children())
        if (const auto* row = child->gameObject().GetComponent<DeliveryObj>())
            rows.emplace_back(row->ObjNameText->text(), row->DeliveryTimer->text());
    return rows;
}

TEST_F(PCTest, DeliveryRowsAreMadeWhenTheirListIsShownAndFollowTheQueueWhileItIs) {
    Product& goods = BoxedProduct(12, 150);
    goods.orderTime = 3;
    Furniture& piece = Piece(4000);
    piece.orderTime = 1;
    SetMoney("1000");
    pc->AddToCart(goods, 2);
    pc->AddToCart(piece, 1);
    pc->Checkout();
    StepSeconds(1.5);
    EXPECT_TRUE(ListedRows(*pc).empty()) << "nothing is made while the list is hidden";

    ui->StackOrderUIFun();
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // 1.5 seconds into a wait of 3 leaves 00:01. The two behind it have not begun and read their
    // full waits.
    EXPECT_EQ(ListedRows(*pc), (Rows{{goods.Name(), "00:01"},
                                     {goods.Name(), DeliveryObj::WaitText(3)},
                                     {piece.Name(), DeliveryObj::WaitText(1)}}))
        << "shown with the running countdown";
    // Now at 3.5 seconds: the first box landed at 3, and the second is half a second into its own
    // wait.
    StepSeconds(2);
    EXPECT_EQ(ListedRows(*pc),
              (Rows{{goods.Name(), "00:02"}, {piece.Name(), DeliveryObj::WaitText(1)}}))
        << "a delivery under the shown list rebuilds it at once";

    ui->StackDeliveryUI->SetActive(false);
    StepSeconds(5);
    EXPECT_TRUE(pc->PurchaseOrders().empty());
    ui->StackOrderUIFun();
    Step();
    EXPECT_TRUE(ListedRows(*pc).empty()) << "rows of orders delivered while hidden are gone";
}

TEST_F(PCTest, TheSaveKeepsWhatTheQueueCostAndTheNextLoadPaysItBack) {
    Product& goods = BoxedProduct(12, 150);
    goods.orderTime = 30;
    SetMoney("100");
    pc->AddToCart(goods, 2);
    pc->Checkout();
    StepSeconds(2); // the first is counting down
    data->SaveGameData();
    // Two boxes at 18.00. The one already counting down is kept at its full price, since it has
    // not arrived.
    EXPECT_EQ(data->Data().PendingOrdersValue, Money("36.00"));
    EXPECT_EQ(data->PlayerMoney(), Money("64.00"));

    testsupport::StoreFixture again(scene.DataDir());
    ASSERT_TRUE(again.LoadStore());
    again.harness.Step(3);
    // 64.00 + 36.00. The manager is looked up anew because data still points into the first scene.
    // The pending value must then be zero, or another load would pay it again.
    EXPECT_EQ(DataManager::TryInstance()->PlayerMoney(), Money("100.00"));
    EXPECT_EQ(DataManager::TryInstance()->Data().PendingOrdersValue, Decimal());
}

// A product no box holds would list a pack of nothing: no row, no cart entry, nothing paid.
TEST_F(PCTest, AProductWithoutABoxIsNeitherListedNorSold) {
    Product& goods = BoxedProduct(12, 150);
    const auto rows = [&] {
        std::size_t n = 0;
        // Adds 1 for a row showing these goods and 0 for another. It relies on each child of the
        // parent being a product row.
        for (engine::Transform* row : monitor->productListingParent->Children())
            n += row->gameObject().GetComponent<ProductListing>()->product() == &goods;
        return n;
    };
    EXPECT_EQ(rows(), 1u);
    goods.box = nullptr;
    monitor->CreateProductListing(goods);
    EXPECT_EQ(rows(), 1u);
    SetMoney("100");
    pc->AddToCart(goods, 3);
    EXPECT_TRUE(pc->cart().empty());
    pc->Checkout();
    EXPECT_EQ(data->PlayerMoney(), Money("100"));
    EXPECT_TRUE(pc->PurchaseOrders().empty());
}

TEST_F(PCTest, AnOrderWhoseBoxIsGoneIsRefundedWithAToast) {
    Product& goods = BoxedProduct(12, 150);
    goods.orderTime = 1;
    SetMoney("18.00");
    pc->AddToCart(goods, 1);
    pc->Checkout();
    EXPECT_EQ(data->PlayerMoney(), Decimal());
    const auto template_ = goods.box;
    // The box goes after payment, while the order waits, so the failure comes at delivery. The
    // next line drops the checkout's toast so that only the refund's is read.
    goods.box = nullptr;
    TakeToast();
    StepSeconds(1.1);
    EXPECT_EQ(data->PlayerMoney(), Money("18.00"));
    EXPECT_EQ(TakeToast(), Red(goods.Name() + " could not be delivered. $18.00 refunded."));
    EXPECT_TRUE(pc->PurchaseOrders().empty());
    goods.box = template_;
}

TEST_F(PCTest, ARewardIsDeliveredAtOnceWithoutTouchingQueueOrMoney) {
    Product& goods = BoxedProduct(12, 150);
    SetMoney("10");
    const std::size_t before = Boxes().size();
    pc->GetBattelPassReward(goods);
    // A single step is enough, so the reward has no wait at all.
    Step();
    EXPECT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(data->PlayerMoney(), Money("10"));
    EXPECT_TRUE(pc->PurchaseOrders().empty());
    EXPECT_FALSE(pc->IsProcessing());
}

} // namespace
} // namespace computertest
