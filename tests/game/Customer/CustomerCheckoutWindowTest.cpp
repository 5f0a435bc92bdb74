// Customers and the counter in the real window: a saved game with every unit stocked and the
// store open. Customers walk in from the street, take products and queue while the player
// watches the aisles; then the player works the counter, clicks every item to scan it, takes
// the first customer's cash and gives the exact change from the drawer, and serves the next
// customer's card by typing the amount on the terminal.
//
// Every frame of a scripted run is 1/60 s of game time and the game's draws start from the
// same seed, so the customers keep the timeline below however loaded the machine is. Each
// step is checked on the report line before the next one acts, so a change to the customers'
// road shows as the first step that found the store not as the script expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/text/Decimal.h"
#include "engine/ui/RectTransform.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "game/UI/Checkout/CashRegister.h"
#include "game/UI/Checkout/PaymentTerminal.h"
#include "tests/support/GameWindow.h"
#include "tests/support/Pixels.h"
#include "tests/support/StoreFixture.h"

using namespace testsupport;
using engine::Decimal;
using Point = WindowScript::Point;

namespace {

using namespace Veltrane::Marlowick;

// A dozen of a product of its section on the middle shelf of every unit: enough to shop
// from, few enough models to keep the frames quick.
void StockEveryUnit(DataManager& data) {
    for (ShelvingUnit* unit : engine::FindObjectsOfType<ShelvingUnit>()) {
        Product* product = nullptr;
        for (Product* p : data.ProductDB())
            if (p && p->Section() == unit->Section()) product = p;
        const auto& shelves = unit->Shelves();
        if (product && !shelves.empty())
            if (Shelf* shelf = shelves[shelves.size() / 2].Get())
                shelf->RestoreProducts(product, 12);
    }
}

// The centre of every button of the drawer ("drawer/Draw100", "drawer/Confirm") and of the
// terminal ("terminal/Key7", "terminal/KeyPoint") in window pixels, from the store's own
// layout at the window's size.
std::map<std::string, Point> PanelButtons() {
    std::map<std::string, Point> out;
    StoreFixture scene;
    if (!scene.LoadStore()) return out;
    scene.Step(3);
    const CheckoutCounter* counter = StoreManager::Instance().checkoutCounter.Get();
    if (!counter) return out;
    const std::pair<const char*, engine::Component*> panels[] = {
        {"drawer/", counter->cashRegister()}, {"terminal/", counter->paymentTerminal()}};
    for (const auto& [prefix, panel] : panels) {
        if (!panel) continue;
        panel->gameObject().SetActive(true);
        scene.Step();
        for (const engine::Transform* child : panel->transform().Children())
            if (const auto* rect = child->gameObject().GetComponent<engine::RectTransform>())
                out[prefix + child->gameObject().GetName()] =
                    WindowScript::FromScreen(rect->GetWorldRect().center(), WindowHeight);
    }
    return out;
}

// Clicks at `at` with two frames between clicks; the script goes on after the last.
void ClickAt(WindowScript& s, Point at, int times = 1) {
    for (int i = 0; i < times; ++i) s.Move(at).Click(at).Wait(2);
}

// The notes and coins of the drawer, largest first, that make `cents`.
std::vector<int> ChangeIn(std::int64_t cents) {
    std::vector<int> out;
    for (const int note : {5000, 2000, 1000, 500, 100, 50, 25, 10, 5, 1})
        for (; cents >= note; cents -= note) out.push_back(note);
    return out;
}

Decimal Money(const std::string& report, const char* key) {
    return Decimal::Parse(Field(report, key)).value_or(Decimal(-1));
}

// Pixels that differ clearly between two pictures, within the rows and columns given.
std::size_t Changed(const engine::Texture& a, const engine::Texture& b, int left, int top,
                    int right, int bottom) {
    std::size_t n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += Near(PixelFromTop(a, x, y), PixelFromTop(b, x, y), 40) ? 0 : 1;
    return n;
}

// The day as the saved store plays it out: frames of the run and what the customers do by
// then. The first customer takes two products, queues and pays cash; the second takes one
// and pays by card.
constexpr int AisleShots[] = {1950, 2000, 2050};
const Point FirstItems[] = {{863, 319}, {927, 403}};
constexpr const char* FirstItemsReport = "2:927,403:863,319";
const Point FirstHand{276, 284};
constexpr const char* FirstTotal = "7.48";
constexpr const char* FirstReceived = "10.00";
constexpr std::int64_t FirstChangeCents = 252;
const Point SecondItem{643, 336};
constexpr const char* SecondItemsReport = "1:643,336";
const Point SecondHand{276, 284};
constexpr const char* SecondTotal = "3.49";

class CustomerCheckoutWindow : public WindowTest {};

TEST_F(CustomerCheckoutWindow, CustomersShopQueueAndPayCashThenCardAtTheCounter) {
    const std::map<std::string, Point> buttons = PanelButtons();
    ASSERT_EQ(buttons.count("drawer/Confirm") + buttons.count("terminal/Confirm"), 2u);
    const auto button = [&](const std::string& name) {
        const auto found = buttons.find(name);
        EXPECT_NE(found, buttons.end()) << name;
        return found == buttons.end() ? Point{} : found->second;
    };
    GameRun run{.name = "day"};
    SaveStoreAt(DataDir(run), 9, 0, StockEveryUnit);
    WindowScript& s = run.script;
    const Point middle{WindowWidth / 2.0f, WindowHeight / 2.0f};

    // Up to the counter, then turned to the aisles (one degree is five pixels of look).
    s.At(80).Move(middle).Click(middle);
    s.At(83).Look(-42 * 5, 0).Wait().Hold("W", 43);
    s.At(130).Look(33 * 5, 20 * 5);
    s.At(140).Look(84 * 5, -20 * 5);
    // The store's first interstitial covers the screen from 20 s in; Escape closes it and
    // lets the mouse go, and a click takes it again.
    s.At(1290).Hold("Escape", 2);
    s.At(1300).Move(middle).Click(middle);
    s.At(1320).Report("aisles before").Screenshot(File("aisles-empty.png"));
    for (const int frame : AisleShots)
        s.At(frame).Screenshot(File(fmt::format("aisles{}.png", frame)));
    // Back to the counter and to work there before the first customer queues.
    s.At(2250).Look(-84 * 5, 20 * 5);
    s.At(2256).Hold("E", 2);
    s.At(2300).Report("working").Screenshot(File("counter-empty.png"));

    // The first customer's goods, scanned by clicks; the cash held out, taken by a click;
    // the change counted out of the drawer and confirmed.
    s.At(2650).Report("first placed").Screenshot(File("counter.png"));
    s.At(2670);
    for (const Point item : FirstItems) ClickAt(s, item);
    s.At(2700).Report("cash out");
    s.At(2705);
    ClickAt(s, FirstHand);
    s.At(2710).Report("drawer");
    s.At(2715);
    for (const int note : ChangeIn(FirstChangeCents))
        ClickAt(s, button(fmt::format("drawer/Draw{}", note)));
    s.Report("change given");
    ClickAt(s, button("drawer/Confirm"));
    s.At(2750).Report("cash paid");

    // The second customer's product, scanned; the card held out, taken; the total typed on
    // the terminal and confirmed.
    s.At(3395).Report("second placed");
    ClickAt(s, SecondItem);
    s.At(3425).Report("card out");
    ClickAt(s, SecondHand);
    s.At(3435).Report("terminal");
    for (const char c : std::string(SecondTotal))
        ClickAt(s, button(c == '.' ? "terminal/KeyPoint" : fmt::format("terminal/Key{}", c)));
    ClickAt(s, button("terminal/Confirm"));
    s.Wait(40).Report("card paid");
    run.frames = s.Frame() + 2;
    if (!Play(run)) GTEST_SKIP() << SkipReason();
    const auto reports = Reports(run.output, s);
    const auto at = [&](const char* name) {
        const auto found = reports.find(name);
        return found == reports.end() ? std::string() : found->second;
    };

    EXPECT_EQ(Field(at("aisles before"), "inside"), "0") << at("aisles before");
    const std::string working = at("working");
    ASSERT_EQ(Field(working, "player"), "Working") << working;
    ASSERT_EQ(Field(working, "counter"), "Standby") << working;
    const Decimal opening = Money(working, "money"), revenue = Money(working, "revenue");

    // Each step found the store as the timeline says, or the rest of the script acts on
    // the wrong things: stop at the first that did not.
    struct Step {
        const char* report;
        const char* key;
        std::string value;
    };
    const Step steps[] = {
        {"first placed", "counter", "Scanning"},
        {"first placed", "items", FirstItemsReport},
        {"cash out", "counter", "CashPay"},
        {"cash out", "total", FirstTotal},
        {"cash out", "hand", fmt::format("{},{}", FirstHand.x, FirstHand.y)},
        {"drawer", "drawer", "1"},
        {"drawer", "received", FirstReceived},
        {"change given", "given", std::to_string(FirstChangeCents)},
        {"second placed", "items", SecondItemsReport},
        {"card out", "counter", "CardPay"},
        {"card out", "total", SecondTotal},
        {"card out", "hand", fmt::format("{},{}", SecondHand.x, SecondHand.y)},
        {"terminal", "terminal", "1"},
        {"card paid", "counter", "Standby"},
    };
    for (const Step& step : steps)
        ASSERT_EQ(Field(at(step.report), step.key), step.value)
            << step.report << ": " << at(step.report) << "\n"
            << run.output;

    const Decimal first = *Decimal::Parse(FirstTotal), second = *Decimal::Parse(SecondTotal);
    EXPECT_EQ(Money(at("cash paid"), "money"), opening + first) << at("cash paid");
    EXPECT_EQ(Money(at("cash paid"), "revenue"), revenue + first) << at("cash paid");
    EXPECT_EQ(Money(at("card paid"), "money"), opening + first + second) << at("card paid");
    EXPECT_EQ(Money(at("card paid"), "revenue"), revenue + first + second) << at("card paid");

    const auto empty = Picture("aisles-empty.png");
    ASSERT_NE(empty, nullptr);
    std::size_t seen = 0;
    for (const int frame : AisleShots)
        if (const auto shot = Picture(fmt::format("aisles{}.png", frame)))
            seen = std::max(seen, Changed(*empty, *shot, 280, 330, 1000, 650));
    EXPECT_GT(seen, 800u) << "a customer shops in the aisles";

    const auto idle = Picture("counter-empty.png");
    const auto counter = Picture("counter.png");
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(counter, nullptr);
    EXPECT_GT(Changed(*idle, *counter, 820, 270, 1000, 450), 1000u)
        << "the first customer's goods lie on the counter in the working view";
    EXPECT_GT(CountNearIn(*counter, 540, 615, 740, 665, {179, 51, 51, 255}, 30), 5000u)
        << "the working view's leave button";
}

} // namespace
