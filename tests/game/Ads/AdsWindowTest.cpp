// The house ads in the game's real window. The banner and the first interstitial are looked
// at in the shipped game, run as a player runs it. The rewarded skips need a delivery wait,
// which nothing in the shipped store makes yet, and are watched frame by frame: each of those
// tests runs itself again inside a virtual X display, starts the app with its window, its
// house ad network and the store, adds the wait, and drives it with real pointer and key
// events (xdotool, through X and SDL into the game's input), then checks the game's state
// and the picture of the last frame.
#include <gtest/gtest.h>

#include "support/GameWindow.h"
#include "support/Pixels.h"
#include "support/RunCommand.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/ads/HouseAdScreen.h"
#include "engine/ads/HouseAds.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Ads/AdNetwork.h"
#include "game/Ads/AdServices.h"
#include "game/GameTypes.h"
#include "game/Products/Product.h"
#include "game/Store/PC.h"
#include "game/UI/UIManager.h"

namespace {

using namespace engine;
using namespace Veltrane::Marlowick;
using testsupport::InCi;
using testsupport::OnPath;
using testsupport::RunCommand;

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr const char* InsideVariable = "MARLOWICK_ADS_WINDOW_TEST";

bool InsideWindow() {
    return std::getenv(InsideVariable) != nullptr;
}

// Outside: runs this one test again inside a virtual display and reports its result.
void RunInVirtualDisplay() {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool"})
        if (!OnPath(tool)) {
            if (InCi()) GTEST_SKIP() << tool << " is not installed";
            FAIL() << tool << " is needed (scripts/setup installs it)";
        }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const testsupport::RunResult run = RunCommand(fmt::format(
        "{}=1 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 xvfb-run -a -s '-screen 0 {}x{}x24' "
        "/proc/{}/exe --gtest_filter='{}.{}'",
        InsideVariable, Width, Height, ::getpid(), info->test_suite_name(), info->name()));
    if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos && InCi())
        GTEST_SKIP() << "no virtual display could be started";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

// The real input path: an X pointer click or key press on the game's window. Screen points
// are the engine's (origin bottom-left).
void X11(const std::string& action) {
    const std::string command =
        fmt::format("xdotool search --sync --name '^Marlowick$' windowfocus --sync {}", action);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
void ClickAt(Vector2 screen) {
    X11(fmt::format("mousemove --window %1 {} {} click 1", int(screen.x), int(Height - screen.y)));
}
void PressEscape() {
    X11("key Escape");
}

Vector2 CentreOf(const Component& widget) {
    return widget.gameObject().GetComponent<RectTransform>()->GetWorldRect().center();
}

// Runs a step function each frame until it returns false.
class Driver final : public Behaviour {
public:
    std::function<bool()> step;

protected:
    void Update() override {
        if (step && !step()) Application::Quit();
    }
};

// The app as the game starts it, with the store scene and the house ads, writing into
// `folder`; the test's step runs every frame once the store is up, and the run ends when it
// returns false. The game runs in real time, so on a busy machine slow frames would bring the
// 20 s interstitial early: it is pushed back. Returns the last frame's picture.
std::shared_ptr<Texture> RunGame(const std::filesystem::path& folder, std::function<bool()> step) {
    RegisterEngineTypes();
    RegisterGameTypes();
    AppOptions options;
    options.dataDir = (folder / "data").string();
    options.screenshot = (folder / "last.png").string();
    Backends backends;
    backends.platform = std::make_unique<SdlPlatform>();
    backends.audio = std::make_unique<NullAudioDevice>();
    backends.ads = std::make_unique<HouseAds>();
    backends.analytics = std::make_unique<JsonLinesAnalytics>();
    App app(options, std::move(backends));
    const int code = app.Run([&](World& world) {
        CreateAdServices();
        EXPECT_TRUE(SceneManager::LoadScene("Store"));
        UIManager::SetDelyTimer(3600);
        GameObject* driver = world.CreateObject("Test Driver");
        DontDestroyOnLoad(*driver);
        driver->AddComponent<Driver>()->step = std::move(step);
    });
    EXPECT_EQ(code, 0);
    std::string error;
    std::shared_ptr<Texture> image = Texture::Load(options.screenshot, error);
    EXPECT_NE(image, nullptr) << error;
    std::printf("the last frame is in %s\n", options.screenshot.c_str());
    return image;
}

// How much of a screen rectangle (engine coordinates) has the colour.
double Share(const Texture& image, Rect area, Color32 colour) {
    return testsupport::ShareNear(image, area, colour, 6);
}

constexpr Color32 BannerGreen{28, 107, 64, 255};
constexpr Color32 CardOrange{245, 158, 31, 255};
constexpr Color32 Backdrop{13, 23, 41, 255};

HouseAdScreen* AdOnScreen() {
    return FindObjectOfType<HouseAdScreen>();
}

// The computer and its queue are not in the store yet: the test adds a computer and gives
// the hub an order waiting for delivery, as the computer will, which shows the skip buttons.
void WaitForADelivery() {
    World::Current().CreateObject("Computer")->AddComponent<PC>();
    UIManager& ui = UIManager::Instance();
    ui.UpdateSkipAmount(*Resources::Load<Product>("Products/Bread"));
    ui.UpdateDeliveryTimer(90);
}

// The frames since the store started, for the step functions.
struct Frames {
    int n = 0;
    int operator++() { return ++n; }
};

class AdsWindow : public testsupport::WindowTest {};

TEST_F(AdsWindow, TheStoreShowsTheBannerAtTheTopLeft) {
    testsupport::GameRun run{.name = "store", .frames = 90};
    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(Share(*image, {0, 676, 320, 44}, BannerGreen), 0.6) << "the banner, 320 x 50";
    EXPECT_LT(Share(*image, {330, 676, 320, 44}, BannerGreen), 0.05) << "and nothing beside it";
}

TEST_F(AdsWindow, TheMenuShowsTheBannerAtTheTopLeft) {
    testsupport::GameRun run{.name = "menu", .scene = "Menu", .frames = 90};
    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(Share(*image, {0, 676, 320, 44}, BannerGreen), 0.6) << "the banner, 320 x 50";
}

// Scripted runs step 1/60 s a frame, so the store's clock of ads runs exactly: 15 s of
// waiting and the 5 s countdown put the ad on the first frame after 20 s (each of the
// cycle's six waits ends on the first frame after its time: six frames late at most).
TEST_F(AdsWindow, AnInterstitialAppearsTwentySecondsIntoTheStore) {
    constexpr int Before = 1194; // 19.9 s
    testsupport::GameRun run{.name = "shown", .frames = 1200 + 6 + 6};
    run.script.At(Before).Screenshot(File("before.png"));
    if (!Play(run)) GTEST_SKIP() << "no virtual display could be started " << SkipReason();
    const std::shared_ptr<Texture> before = Picture("before.png");
    const std::shared_ptr<Texture> shown = Picture(run);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(Share(*before, {300, 200, 680, 320}, CardOrange), 0.05) << "no card before 20 s";
    EXPECT_GT(Share(*shown, {300, 200, 680, 320}, CardOrange), 0.6) << "the ad's card";
}

// What a rewarded skip looked like, frame by frame, as the tests below drive it.
struct RewardedRun {
    bool closeSeenHiddenWhileCounting = false;
    bool paidWhileCounting = false;
    bool paidAfterCountdown = false;
    bool adGone = false;
    bool skippedAtTheEnd = false;
};

bool RewardedAdReady() {
    const AdNetwork* network = AdNetwork::Singleton();
    return network && network->NetworkRewardedAd && network->NetworkRewardedAd->CanShowAd();
}

bool Skipped() {
    const PC* computer = PC::TryInstance();
    return computer && computer->SkipLoop;
}

// Shows a delivery wait, clicks its rewarded skip button, then lets `during` act on the ad
// each frame; the run ends `settle` seconds after the ad has gone.
RewardedRun RunRewardedSkip(const std::filesystem::path& folder,
                            const std::function<void(HouseAdScreen&)>& during, double settle,
                            std::shared_ptr<Texture>* picture = nullptr,
                            const std::function<bool(HouseAdScreen&)>& stopWhile = {}) {
    RewardedRun run;
    Frames frame;
    bool clicked = false, seen = false;
    std::optional<double> goneAt;
    std::shared_ptr<Texture> image = RunGame(folder, [&] {
        const int n = ++frame;
        if (n == 30) WaitForADelivery();
        if (n >= 32 && !clicked && RewardedAdReady()) {
            ClickAt(CentreOf(*UIManager::Instance().Skip_AdDeliveryButton));
            clicked = true;
        }
        HouseAdScreen* ad = AdOnScreen();
        if (ad) {
            seen = true;
            if (ad->remainingSeconds() > 0) {
                run.closeSeenHiddenWhileCounting |= !ad->closeButtonShown();
                run.paidWhileCounting |= Skipped();
            } else {
                run.paidAfterCountdown |= Skipped();
            }
            if (stopWhile && stopWhile(*ad)) return false;
            during(*ad);
        } else if (seen && !goneAt) {
            goneAt = Time::time();
        }
        run.adGone = seen && !ad;
        run.skippedAtTheEnd = Skipped();
        return n < 1500 && (!goneAt || Time::time() < *goneAt + settle);
    });
    if (picture) *picture = image;
    return run;
}

// Watching to the end: the countdown runs with no close button, then the reward comes and
// the close button shows; a click on it ends the ad.
TEST_F(AdsWindow, ADeliverySkipPaysOnlyOnceTheRewardedAdIsWatchedToTheEnd) {
    if (!InsideWindow()) return RunInVirtualDisplay();
    bool clicked = false;
    const RewardedRun run = RunRewardedSkip(
        Folder(),
        [&](HouseAdScreen& ad) {
            if (!ad.closeButtonShown() || clicked) return;
            Button* close = nullptr;
            for (Button* b : ad.GetComponentsInChildren<Button>()) close = b;
            ClickAt(CentreOf(*close));
            clicked = true;
        },
        0.5);
    EXPECT_TRUE(run.closeSeenHiddenWhileCounting) << "the close button waits for the countdown";
    EXPECT_FALSE(run.paidWhileCounting);
    EXPECT_TRUE(run.adGone) << "the close button was clicked";
    EXPECT_TRUE(run.skippedAtTheEnd) << "the reward ran: the delivery wait is cut";
}

TEST_F(AdsWindow, ClosingTheRewardedAdEarlyGivesNothing) {
    if (!InsideWindow()) return RunInVirtualDisplay();
    bool pressed = false;
    const RewardedRun run = RunRewardedSkip(
        Folder(),
        [&](HouseAdScreen& ad) {
            if (pressed || ad.remainingSeconds() > 4) return;
            PressEscape();
            pressed = true;
        },
        6.0);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(run.adGone) << "the back key closed it";
    EXPECT_FALSE(run.skippedAtTheEnd) << "no reward for an ad closed early, even later";
}

TEST_F(AdsWindow, TheRewardedAdCoversTheScreenWithItsCountdown) {
    if (!InsideWindow()) return RunInVirtualDisplay();
    std::shared_ptr<Texture> image;
    const RewardedRun run = RunRewardedSkip(
        Folder(), [](HouseAdScreen&) {}, 0, &image,
        [](HouseAdScreen& ad) { return ad.remainingSeconds() < 3; });
    EXPECT_TRUE(run.closeSeenHiddenWhileCounting);
    EXPECT_FALSE(run.skippedAtTheEnd);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(Share(*image, {300, 200, 680, 320}, CardOrange), 0.6) << "the ad's card";
    EXPECT_GT(Share(*image, {0, 0, 1280, 150}, Backdrop), 0.8) << "the store is covered";
}

} // namespace
