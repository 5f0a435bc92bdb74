// The computer played through the real window: a new game walks up to it, orders two packs
// and a shelving unit, pays, leaves and watches them arrive one after another at the
// delivery point; a saved game at the right level buys a licence and the first expansion.
// The run's report lines give the state after each step, and its screenshots are looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Texture.h"
#include "engine/text/Decimal.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/Products/Product.h"
#include "support/RunCommand.h"
#include "tests/support/GameWindow.h"
#include "tests/support/Pixels.h"
#include "tests/support/StoreFixture.h"

using namespace engine;

namespace {

using testsupport::CountNearIn;

constexpr int Width = 1280;
constexpr int Height = 720;

// The order screen at 1280 x 720, in window pixels from the top-left corner: the canvas
// scales the 1920 x 1080 layout by two thirds about the centre, where the monitor sits.
Vector2 OnMonitor(float x, float y) {
    return {140 + x * 2 / 3.0f, 60 + y * 2 / 3.0f};
}
Vector2 Tab(int i) {
    return OnMonitor(130 + 230.0f * i, 55);
}
// The first row of a listing screen: its add-to-cart button and the product row's "+".
const Vector2 ProductPlus = OnMonitor(850, 210);
const Vector2 ProductAddToCart = OnMonitor(950, 175);
const Vector2 FurnitureAddToCart = OnMonitor(950, 195);
const Vector2 Checkout = OnMonitor(1365, 810);
const Vector2 Exit = OnMonitor(1400, 55);
// The buy button of the i-th licence or expansion row.
Vector2 RowBuy(int row, float buttonY) {
    return OnMonitor(910, 120 + 180.0f * row + buttonY);
}
constexpr Vector2 Centre{Width / 2.0f, Height / 2.0f};
constexpr Vector2 InterstitialClose{1228, 52};
// The HUD's deliveries list and its close button.
constexpr Vector2 DeliveriesButton{100, 133};
constexpr Vector2 DeliveriesClose{640, 513};

// The event script, frame by frame; each step starts where the last one ended.
class Script {
public:
    // Five pixels of captured mouse motion turn the view one degree; positive pitch looks down.
    Script& Look(float yaw, float pitch) {
        Add(fmt::format("mouse look {} {}", yaw * 5, pitch * 5));
        return Wait(1);
    }
    // The same turn with the right button held and the pointer free, in two halves.
    Script& Drag(float yaw, float pitch) {
        for (int half = 0; half < 2; ++half) {
            Add(fmt::format("mouse move {} {}", Centre.x, Centre.y));
            Wait(1);
            Add(fmt::format("mouse down right {} {}", Centre.x, Centre.y));
            Wait(1);
            const Vector2 to{Centre.x + yaw * 2.5f, Centre.y + pitch * 2.5f};
            Add(fmt::format("mouse move {} {}", to.x, to.y));
            Wait(1);
            Add(fmt::format("mouse up right {} {}", to.x, to.y));
            Wait(1);
        }
        return *this;
    }
    Script& Press(const std::string& key) { return Hold(key, 2); }
    Script& Hold(const std::string& key, int frames) {
        Add("key down " + key);
        Wait(frames);
        Add("key up " + key);
        return Wait(1);
    }
    Script& Click(Vector2 at) {
        Add(fmt::format("mouse down left {} {}", at.x, at.y));
        Wait(1);
        Add(fmt::format("mouse up left {} {}", at.x, at.y));
        return Wait(3);
    }
    Script& Wait(int frames) {
        frame_ += frames;
        return *this;
    }
    Script& Report(const std::string& name) {
        Add("report");
        names_[frame_] = name;
        return Wait(1);
    }
    Script& Shot(const std::filesystem::path& file) {
        Add("screenshot " + file.string());
        return Wait(1);
    }
    // From the store's starting spot: the view onto the computer and a use of it, until
    // the order screen is up.
    Script& SitAtTheComputer() {
        Wait(70).Click(Centre); // captures the mouse for looking
        Look(183.1f, 20).Report("facing the computer");
        return Press("E").Wait(170).Report("monitor open");
    }

    int Frames() const { return frame_; }
    const std::string& Text() const { return text_; }
    const std::map<int, std::string>& Names() const { return names_; }

private:
    void Add(const std::string& command) { text_ += fmt::format("{} {}\n", frame_, command); }

    int frame_ = 0;
    std::string text_;
    std::map<int, std::string> names_;
};

std::string Field(const std::string& report, const std::string& key) {
    const std::regex field("(^| )" + key + R"(=(\S+))");
    std::smatch m;
    return std::regex_search(report, m, field) ? std::string(m[2]) : std::string();
}

Decimal MoneyIn(const std::string& report) {
    return Decimal::Parse(Field(report, "money")).value_or(Decimal::MinValue());
}

class ComputerWindow : public testsupport::WindowTest {
protected:
    const std::filesystem::path folder = Folder();

    // Runs the game on the data folder with the script; false when no display can be had.
    bool Play(const Script& script, std::map<std::string, std::string>& reports) {
        using testsupport::InCi;
        if (!testsupport::OnPath("xvfb-run") || !testsupport::OnPath("Xvfb")) {
            if (!InCi())
                ADD_FAILURE() << "xvfb-run and Xvfb are needed (scripts/setup installs them)";
            return false;
        }
        const std::filesystem::path file = folder / "script.txt";
        std::FILE* out = std::fopen(file.string().c_str(), "w");
        std::fputs(script.Text().c_str(), out);
        std::fclose(out);
        const testsupport::RunResult run = testsupport::RunCommand(fmt::format(
            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 {}x{}x24' '{}' --scene Store "
            "--input-script '{}' --frames {} --data-dir '{}' --assets '{}'",
            Width, Height, MARLOWICK_GAME_BINARY, file.string(), script.Frames() + 1,
            (folder / "data").string(), AssetDatabase::DefaultRoot().string()));
        if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos && InCi())
            return false;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(testsupport::LogsAnError(run.output)) << run.output;
        const std::regex line(R"(report (\d+): (.*))");
        std::istringstream in(run.output);
        for (std::string text; std::getline(in, text);) {
            std::smatch m;
            if (!std::regex_search(text, m, line)) continue;
            const auto name = script.Names().find(std::stoi(m[1]));
            if (name != script.Names().end()) reports[name->second] = m[2];
        }
        EXPECT_EQ(reports.size(), script.Names().size()) << run.output;
        return true;
    }

    std::shared_ptr<Texture> Picture(const std::string& name) {
        std::string error;
        auto image = Texture::Load(folder / (name + ".png"), error);
        EXPECT_NE(image, nullptr) << error;
        return image;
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
    Script s;
    s.SitAtTheComputer();
    s.Click(ProductPlus).Click(ProductAddToCart).Report("packs in the cart");
    s.Click(Tab(1)).Click(FurnitureAddToCart).Click(Tab(0)).Wait(3).Shot(folder / "cart.png");
    s.Report("cart filled");
    s.Click(Checkout).Report("checked out");
    s.Click(Exit).Report("left");
    s.Click(DeliveriesButton).Wait(2).Shot(folder / "deliveries.png").Report("deliveries");
    s.Click(DeliveriesClose).Report("deliveries closed");
    // Down the side aisle, then a look along the front to the delivery point.
    s.Drag(135.1f, -20).Hold("W", 54).Drag(80, 8.2f).Wait(3).Shot(folder / "before.png");
    s.Report("watching");
    for (int second = 1; second <= 23; ++second) {
        // The first interstitial comes twenty seconds in; its close button sends it away.
        if (second >= 15 && second <= 18)
            s.Click(InterstitialClose).Wait(54); // a click takes five frames
        else
            s.Wait(59);
        s.Report(fmt::format("t{}", second));
    }
    s.Shot(folder / "delivered.png");

    std::map<std::string, std::string> r;
    if (!Play(s, r)) GTEST_SKIP() << "no virtual display could be started";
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
    testsupport::SaveStoreAt(folder / "data", 9, 0, [](Veltrane::Marlowick::DataManager& data) {
        data.Data().CurrentLevel = 5;
        data.SetPlayerMoney(Decimal(10000));
    });
    Script s;
    // The west wall as the game starts, looking across the store.
    s.Wait(70).Click(Centre).Look(48.145f, 0).Wait(3).Shot(folder / "west-before.png");
    s.Look(135, 20).Report("facing the computer");
    s.Press("E").Wait(170).Report("monitor open");
    s.Click(Tab(2)).Click(RowBuy(2, 125)).Report("licence bought");
    s.Click(Tab(3)).Click(RowBuy(0, 135)).Report("expansion bought");
    s.Click(Exit).Report("left");
    s.Drag(-135, -20).Wait(5).Shot(folder / "west-after.png");

    std::map<std::string, std::string> r;
    if (!Play(s, r)) GTEST_SKIP() << "no virtual display could be started";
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
