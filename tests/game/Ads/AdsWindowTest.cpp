// The house ads in the game's real window, the shipped game run as a player runs it: the
// banner and the first interstitial are looked at; a rewarded delivery skip is taken on an
// order the player makes at the computer, and the run's report line of every frame tells the
// ad's countdown, its close button and whether the wait was cut.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "tests/support/ComputerScreen.h"
#include "tests/support/GameWindow.h"
#include "tests/support/Pixels.h"

namespace {

using namespace engine;
using namespace testsupport::computer;
using testsupport::Field;
using testsupport::GameRun;
using testsupport::WindowScript;

// How much of a screen rectangle (engine coordinates) has the colour.
double Share(const Texture& image, Rect area, Color32 colour) {
    return testsupport::ShareNear(image, area, colour, 6);
}

constexpr Color32 BannerGreen{28, 107, 64, 255};
constexpr Color32 CardOrange{245, 158, 31, 255};
constexpr Color32 Backdrop{13, 23, 41, 255};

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

// The rewarded skip of the delivery wait's panel, and the ad's close button, at 1280 x 720
// in window pixels from the top-left corner (the HUD scales its 1920 x 1080 layout by two
// thirds).
constexpr Vector2 WatchAdButton{540, 105};
constexpr Vector2 AdClose{1228, 52};

// A shelving unit's delivery wait, ten seconds, in frames.
constexpr int OrderWait = 10 * 60;

// The player orders a shelving unit at the computer and leaves it, and the delivery wait
// shows its skip buttons; the rewarded one is clicked. Returns the click's frame; the script
// goes on from there.
int OrderAndWatchTheAd(WindowScript& s) {
    SitAtTheComputer(s);
    Tap(Tap(s, Tab(1)), FurnitureAddToCart);
    Tap(s, Checkout).Report("checked out");
    Tap(s, Exit).Wait(30).Report("waiting");
    const int click = s.Frame();
    Tap(s, WatchAdButton);
    return click;
}

// The run's state on one frame: the ad (if one shows), its countdown and close button, and
// whether the computer's wait was cut.
struct AdFrame {
    bool shown = false;
    double remaining = 0;
    bool closeShown = false;
    bool skipped = false;
    std::string orders;
};

AdFrame ReadFrame(const std::string& report) {
    AdFrame f;
    const std::string ad = Field(report, "ad");
    f.shown = !ad.empty() && ad != "-";
    if (f.shown) {
        const std::size_t colon = ad.find(':');
        f.remaining = std::stod(ad.substr(0, colon));
        f.closeShown = ad.substr(colon + 1) == "1";
    }
    f.skipped = Field(report, "skip") == "1";
    f.orders = Field(report, "orders");
    return f;
}

// What the rewarded skip looked like over the reported frames.
struct RewardedRun {
    bool seen = false;
    bool closeSeenHiddenWhileCounting = false;
    bool paidWhileCounting = false;
    bool adGone = false; // seen, and gone on the last frame
    bool skippedAtTheEnd = false;
    std::string ordersAtTheEnd;
};

RewardedRun ReadRun(const std::string& output) {
    RewardedRun run;
    const std::map<int, std::string> lines = testsupport::ReportsByFrame(output);
    AdFrame last;
    for (const auto& [frame, line] : lines) {
        last = ReadFrame(line);
        run.seen |= last.shown;
        if (last.shown && last.remaining > 0) {
            run.closeSeenHiddenWhileCounting |= !last.closeShown;
            run.paidWhileCounting |= last.skipped;
        }
    }
    run.adGone = run.seen && !last.shown;
    run.skippedAtTheEnd = last.skipped;
    run.ordersAtTheEnd = last.orders;
    return run;
}

// Reports every frame from `from` up to `to`, where the run ends.
void ReportEveryFrame(GameRun& run, int from, int to) {
    for (int frame = from; frame < to; ++frame) run.script.At(frame).Report();
    run.frames = to + 1;
}

int FrameOf(const WindowScript& s, const std::string& name) {
    for (const auto& [frame, named] : s.Names())
        if (named == name) return frame;
    return -1;
}

// Watching to the end: the countdown runs with no close button, then the reward comes and
// the close button shows; a click on it ends the ad, and the unit arrives well before its
// wait would have ended.
TEST_F(AdsWindow, ADeliverySkipPaysOnlyOnceTheRewardedAdIsWatchedToTheEnd) {
    GameRun run{.name = "watched", .screenshot = false};
    WindowScript& s = run.script;
    const int click = OrderAndWatchTheAd(s);
    // Five seconds of countdown, with room for the ad to come up.
    const int closed = click + 5 * 60 + 40;
    Tap(s.At(closed), AdClose);
    ReportEveryFrame(run, click, closed + 90);
    ASSERT_LT(closed + 90, FrameOf(s, "checked out") + OrderWait) << "the run ends within the wait";
    if (!Play(run)) GTEST_SKIP() << SkipReason();

    const std::string waiting = testsupport::Reports(run.output, s)["waiting"];
    EXPECT_NE(Field(waiting, "countdown"), "-") << "the order's wait shows: " << waiting;
    const RewardedRun ad = ReadRun(run.output);
    EXPECT_TRUE(ad.seen) << run.output;
    EXPECT_TRUE(ad.closeSeenHiddenWhileCounting) << "the close button waits for the countdown";
    EXPECT_FALSE(ad.paidWhileCounting);
    EXPECT_TRUE(ad.adGone) << "the close button was clicked";
    EXPECT_TRUE(ad.skippedAtTheEnd) << "the reward ran: the delivery wait is cut";
    EXPECT_EQ(ad.ordersAtTheEnd, "0") << "the unit came before its wait was over";
}

TEST_F(AdsWindow, ClosingTheRewardedAdEarlyGivesNothing) {
    GameRun run{.name = "closed", .screenshot = false};
    WindowScript& s = run.script;
    const int click = OrderAndWatchTheAd(s);
    // With about four seconds left, the back key; then six seconds more.
    const int escape = click + 70;
    s.At(escape).Hold("Escape", 1);
    ReportEveryFrame(run, click, escape + 6 * 60);
    ASSERT_LT(escape + 6 * 60, FrameOf(s, "checked out") + OrderWait)
        << "the run ends within the wait";
    if (!Play(run)) GTEST_SKIP() << SkipReason();

    const RewardedRun ad = ReadRun(run.output);
    EXPECT_TRUE(ad.seen) << run.output;
    EXPECT_TRUE(ad.adGone) << "the back key closed it";
    EXPECT_FALSE(ad.paidWhileCounting);
    EXPECT_FALSE(ad.skippedAtTheEnd) << "no reward for an ad closed early, even later";
    EXPECT_EQ(ad.ordersAtTheEnd, "1") << "the unit still waits out its time";
}

TEST_F(AdsWindow, TheRewardedAdCoversTheScreenWithItsCountdown) {
    GameRun run{.name = "covered"};
    const int click = OrderAndWatchTheAd(run.script);
    // Two and a half seconds into the countdown.
    ReportEveryFrame(run, click, click + 150 + 10);
    if (!Play(run)) GTEST_SKIP() << SkipReason();

    const RewardedRun ad = ReadRun(run.output);
    EXPECT_TRUE(ad.seen) << run.output;
    EXPECT_TRUE(ad.closeSeenHiddenWhileCounting);
    EXPECT_FALSE(ad.skippedAtTheEnd);
    const std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(Share(*image, {300, 200, 680, 320}, CardOrange), 0.6) << "the ad's card";
    EXPECT_GT(Share(*image, {0, 0, 1280, 150}, Backdrop), 0.8) << "the store is covered";
}

} // namespace
