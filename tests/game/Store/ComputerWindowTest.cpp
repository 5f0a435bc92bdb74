// The computer played through the real window: a new game walks up to it, orders two packs
// and a shelving unit, pays, leaves and watches them arrive one after another at the
// delivery point; a saved game at the right level buys a licence and the first expansion.
// The run's report lines give the state after each step, and its screenshots are looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/render/Texture.h"
#include "engine/text/Decimal.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/Products/Product.h"
#include "tests/support/ComputerScreen.h"
#include "tests/support/GameWindow.h"
#include "tests/support/Pixels.h"
#include "tests/support/StoreFixture.h"

using namespace engine;
using namespace testsupport::computer;

namespace {

using testsupport::CountNearIn;
using testsupport::Field;
using testsupport::GameRun;
using testsupport::WindowScript;

constexpr int Width = testsupport::WindowWidth;
constexpr int Height = testsupport::WindowHeight;
constexpr Vector2 InterstitialClose{1228, 52};
// The HUD's deliveries list and its close button.
constexpr Vector2 DeliveriesButton{100, 133};
constexpr Vector2 DeliveriesClose{640, 513};

// The same turn as WindowScript::Turn with the right button held and the pointer free, in two
// halves.
WindowScript& Drag(WindowScript& s, float yaw, float pitch) {
    for (int half = 0; half < 2; ++half) {
        const Vector2 to{Centre.x + yaw * 2.5f, Centre.y + pitch * 2.5f};
        s.Move(Centre).Wait().Down(Centre, "right").Wait();
        s.Move(to).Wait().Up(to, "right").Wait();
    }
    return s;
}

Decimal MoneyIn(const std::string& report) {
    return Decimal::Parse(Field(report, "money")).value_or(Decimal::MinValue());
}

class ComputerWindow : public testsupport::WindowTest {
protected:
    // Runs the game with the script, without a last picture; its report lines by the names
    // the script gave them. False when no display can be had in CI.
    bool Play(GameRun& run, std::map<std::string, std::string>& reports) {
        run.frames = run.script.Frame() + 1;
        run.screenshot = false;
        if (!WindowTest::Play(run)) return false;
        reports = testsupport::Reports(run.output, run.script);
        EXPECT_EQ(reports.size(), run.script.Names().size()) << run.output;
        return true;
    }

    std::shared_ptr<Texture> Picture(const std::string& name) {
        return WindowTest::Picture(name + ".png");
    }

    // What the cart costs on the catalogue the game loads: two packs of the first product
    // and the first furniture piece.
    static Decimal OrderTotal() {
        testsupport::StoreFixture scene;
        EXPECT_TRUE(scene.LoadStore());
        scene.harness.Step(2);
        const auto& data = *Veltrane::Marlowick::DataManager::TryInstance();
        const auto& milk = *data.ProductDB().front();
        return milk.Price() * Decimal(milk.GetBoxQuantity()) * Decimal(2) +
               data.FurnitureDB().front()->Price();
    }
};

#ifdef MARLOWICK_GAME_BINARY

TEST_F(ComputerWindow, ANewGameOrdersPaysAndReceivesItsGoodsOneAfterAnother) {
    GameRun run{.name = "order"};
    WindowScript& s = run.script;
    SitAtTheComputer(s);
    Tap(Tap(s, ProductPlus), ProductAddToCart).Report("packs in the cart");
    Tap(Tap(Tap(s, Tab(1)), FurnitureAddToCart), Tab(0)).Wait(3);
    s.Screenshot(File("cart.png")).Wait().Report("cart filled");
    Tap(s, Checkout).Report("checked out");
    Tap(s, Exit).Report("left");
    Tap(s, DeliveriesButton).Wait(2).Screenshot(File("deliveries.png")).Wait();
    s.Report("deliveries");
    Tap(s, DeliveriesClose).Report("deliveries closed");
    // Down the side aisle, then a look along the front to the delivery point.
    Drag(Drag(s, 135.1f, -20).Hold("W", 54), 80, 8.2f).Wait(3);
    s.Screenshot(File("before.png")).Wait().Report("watching");
    for (int second = 1; second <= 23; ++second) {
        // The first interstitial comes twenty seconds in; its close button sends it away.
        if (second >= 15 && second <= 18)
            Tap(s, InterstitialClose).Wait(54); // a click takes five frames
        else
            s.Wait(59);
        s.Report(fmt::format("t{}", second));
    }
    s.Screenshot(File("delivered.png")).Wait();

    std::map<std::string, std::string> r;
    if (!Play(run, r)) GTEST_SKIP() << SkipReason();
    EXPECT_EQ(Field(r["facing the computer"], "focus"), "Computer");
    EXPECT_EQ(Field(r["monitor open"], "player"), "Busy");
    EXPECT_EQ(Field(r["monitor open"], "monitor"), "1");
    EXPECT_EQ(Field(r["packs in the cart"], "cart"), "1");
    EXPECT_EQ(Field(r["cart filled"], "cart"), "2");
    const Decimal start = MoneyIn(r["monitor open"]);
    EXPECT_EQ(start, Decimal(2000)) << "a new game's cash";
    EXPECT_EQ(start - MoneyIn(r["checked out"]), OrderTotal());
    EXPECT_EQ(Field(r["checked out"], "orders"), "3");
    EXPECT_EQ(Field(r["checked out"], "cart"), "0");
    EXPECT_EQ(Field(r["left"], "player"), "Free");
    EXPECT_EQ(Field(r["left"], "monitor"), "0");
    EXPECT_NE(Field(r["watching"], "countdown"), "-") << "the HUD counts the first wait down";

    // The deliveries, second by second: boxes first, one at a time, then the unit.
    const std::string furniture = Field(r["watching"], "furniture");
    std::vector<std::string> arrivals;
    for (int second = 1; second <= 23; ++second) {
        const std::string& line = r[fmt::format("t{}", second)];
        const std::string now =
            Field(line, "boxes") + "/" + (Field(line, "furniture") == furniture ? "-" : "unit");
        if (arrivals.empty() || arrivals.back() != now) arrivals.push_back(now);
    }
    EXPECT_EQ(arrivals, (std::vector<std::string>{"0/-", "1/-", "2/-", "2/unit"}));
    const std::string& last = r["t23"];
    EXPECT_EQ(Field(last, "orders"), "0");
    EXPECT_EQ(Field(last, "countdown"), "-");
    EXPECT_NE(last.find("MediumBox:"), std::string::npos) << last;

    EXPECT_NE(Field(r["deliveries"], "panels").find("Deliveries"), std::string::npos);
    EXPECT_EQ(Field(r["deliveries closed"], "panels").find("Deliveries"), std::string::npos);
    if (auto list = Picture("deliveries")) {
        // Three rows, one a queued order.
        const Color32 row{51, 61, 71, 255};
        EXPECT_GT(CountNearIn(*list, 360, 227, 920, 493, row, 6), 60000u);
    }
    // The order screen: the cart panel holds two rows and the screen its product rows.
    if (auto cart = Picture("cart")) {
        const Color32 row{51, 61, 71, 255};
        EXPECT_GT(CountNearIn(*cart, 833, 180, 1113, 527, row, 6), 15000u);
        EXPECT_GT(CountNearIn(*cart, 150, 140, 690, 650, row, 6), 60000u);
    }
    // The delivery point across the store: cardboard where the floor was.
    auto before = Picture("before");
    auto after = Picture("delivered");
    if (before && after) {
        const Color32 cardboard{181, 133, 75, 255};
        const auto inBefore = CountNearIn(*before, 0, 200, Width, Height, cardboard, 40);
        const auto inAfter = CountNearIn(*after, 0, 200, Width, Height, cardboard, 40);
        EXPECT_GT(inAfter, inBefore + 300) << inBefore << " -> " << inAfter;
    }
}

TEST_F(ComputerWindow, ASavedGameAtTheLevelBuysALicenceAndTheFirstExpansion) {
    GameRun run{.name = "buy"};
    testsupport::SaveStoreAt(DataDir(run), 9, 0, [](Veltrane::Marlowick::DataManager& data) {
        data.Data().CurrentLevel = 5;
        data.SetPlayerMoney(Decimal(10000));
    });
    WindowScript& s = run.script;
    // The west wall as the game starts, looking across the store.
    Tap(s.Wait(70), Centre).Turn(48.145f, 0).Wait(3);
    s.Screenshot(File("west-before.png")).Wait();
    s.Turn(135, 20).Report("facing the computer");
    s.Hold("E", 2).Wait(170).Report("monitor open");
    Tap(Tap(s, Tab(2)), RowBuy(2, 125)).Report("licence bought");
    Tap(Tap(s, Tab(3)), RowBuy(0, 135)).Report("expansion bought");
    Tap(s, Exit).Report("left");
    Drag(s, -135, -20).Wait(5).Screenshot(File("west-after.png")).Wait();

    std::map<std::string, std::string> r;
    if (!Play(run, r)) GTEST_SKIP() << SkipReason();
    EXPECT_EQ(Field(r["facing the computer"], "focus"), "Computer");
    const Decimal start = MoneyIn(r["monitor open"]);
    EXPECT_EQ(start, Decimal(10000));
    EXPECT_EQ(start - MoneyIn(r["licence bought"]), Decimal(600));
    const int rows = std::stoi(Field(r["monitor open"], "productRows"));
    EXPECT_EQ(std::stoi(Field(r["licence bought"], "productRows")), rows + 5)
        << "its products are listed";
    EXPECT_EQ(Field(r["expansion bought"], "expansions"), "1");
    EXPECT_EQ(MoneyIn(r["licence bought"]) - MoneyIn(r["expansion bought"]), Decimal(3000));
    EXPECT_EQ(Field(r["left"], "player"), "Free");

    // The west wall is gone: the view across the store now ends deeper, in the new room.
    auto before = Picture("west-before");
    auto after = Picture("west-after");
    if (before && after) {
        std::size_t changed = 0;
        for (int y = 150; y < 550; ++y)
            for (int x = 300; x < 980; ++x)
                changed += !testsupport::Near(testsupport::PixelFromTop(*before, x, y),
                                              testsupport::PixelFromTop(*after, x, y), 12);
        EXPECT_GT(changed, 20000u);
    }
}

#endif

} // namespace
