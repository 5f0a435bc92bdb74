// The daily summary's figures as the player reads them, and the night skip dialog's rewards,
// which may arrive long after the ad was asked for.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/TestHarness.h"
#include "engine/text/Format.h"
#include "game/UI/SkipDialog.h"
#include "game/UI/SummaryScreen.h"

using namespace Veltrane::Marlowick;

namespace {

// The parse result is dereferenced unchecked, so pass only literals that parse as a decimal.
engine::Decimal Money(const char* text) {
    return *engine::Decimal::Parse(text);
}

TEST(SummaryScreenText, FiguresALineEachInTheCurrentCulture) {
    struct Case {
        const engine::Culture& culture;
        int customers;
        const char *previous, *revenues, *spending, *now;
        std::string shown;
    };
    // The third row tells the rounding rule apart from half-to-even, which would turn 0.005 into
    // 0.00 and 10.125 into 10.12. The German row repeats the first row's figures, so just the
    // separators differ and the dollar sign stays in front.
    const Case cases[] = {
        {engine::Culture::EnUS(), 12, "2000", "345.5", "120", "2225.5",
         "12\n$2,000.00\n<color=green>+$345.50\n<color=red>-$120.00\n<color=white>$2,225.50"},
        {engine::Culture::EnUS(), 0, "0", "0", "0", "0",
         "0\n$0.00\n<color=green>+$0.00\n<color=red>-$0.00\n<color=white>$0.00"},
        // Two decimals, midpoints away from zero, groups past a million.
        {engine::Culture::EnUS(), 1, "1234567.891", "0.005", "10.125", "1234557.77",
         "1\n$1,234,567.89\n<color=green>+$0.01\n<color=red>-$10.13\n<color=white>$1,234,557.77"},
        {engine::Culture::DeDE(), 12, "2000", "345.5", "120", "2225.5",
         "12\n$2.000,00\n<color=green>+$345,50\n<color=red>-$120,00\n<color=white>$2.225,50"},
    };
    // The current culture outlives this test, so it is put back after the loop. EXPECT_EQ does not
    // return early, so a failing case still reaches that line.
    const engine::Culture& before = engine::Culture::Current();
    for (const Case& c : cases) {
        engine::Culture::SetCurrent(c.culture);
        SummaryData day(Money(c.previous));
        day.TotalCustomers = c.customers;
        day.TotalRevenues = Money(c.revenues);
        day.TotalSpending = Money(c.spending);
        // The closing balance is an argument of its own, not a field of the day's data; in the
        // first case 2000 + 345.5 - 120 = 2225.5.
        EXPECT_EQ(SummaryScreen::ValuesText(day, Money(c.now)), c.shown)
            << c.culture.name << " " << c.previous;
    }
    engine::Culture::SetCurrent(before);
}

class SkipDialogTest : public ::testing::Test {
protected:
    SkipDialogTest() { dialog = h.world.CreateObject("SkipDialog")->AddComponent<SkipDialog>(); }

    engine::TestHarness h;
    SkipDialog* dialog = nullptr;
    int firstNight = 0;
    int secondNight = 0;
};

TEST_F(SkipDialogTest, AWatchedAdSkipsOnlyWhileItsOwnShowingIsUp) {
    EXPECT_FALSE(dialog->IsShown()) << "hidden until the night";
    dialog->Show([this] { ++firstNight; });
    // The callable is kept and run twice, as an ad service might report the same view again.
    const auto reward = dialog->RewardForThisShowing();
    reward();
    EXPECT_EQ(firstNight, 1);
    EXPECT_FALSE(dialog->IsShown()) << "the reward closes the dialog";
    reward();
    EXPECT_EQ(firstNight, 1) << "a reward pays once";
}

TEST_F(SkipDialogTest, ARewardArrivingAfterTheDialogClosedRunsNothing) {
    dialog->Show([this] { ++firstNight; });
    const auto late = dialog->RewardForThisShowing();
    dialog->Hide(); // the store opened while the ad played
    late();
    // Running the task directly on a closed dialog must do nothing either.
    dialog->PerfomeTask();
    EXPECT_EQ(firstNight, 0);
    EXPECT_FALSE(dialog->IsShown());

    // Nor does it skip the next night, whose own reward runs only that night's action.
    dialog->Show([this] { ++secondNight; });
    // The dialog is up again here, so checking that it is shown would not be enough: the reward
    // has to be tied to the showing it was taken from.
    late();
    EXPECT_EQ(secondNight, 0);
    EXPECT_TRUE(dialog->IsShown());
    dialog->RewardForThisShowing()();
    EXPECT_EQ(firstNight, 0);
    EXPECT_EQ(secondNight, 1);
}

} // namespace
