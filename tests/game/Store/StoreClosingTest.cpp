// The shipped store scene, headless, from a minute before closing: the customers leave, the
// day summary shows the day, and its continue leads into the next morning, straight away
// with the skip on, or through the night with the skip offer when it is off.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/Data/DataManager.h"
#include "game/Store/StoreManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/UIManager.h"
#include "support/StoreFixture.h"

using namespace Veltrane::Marlowick;

namespace {

class StoreClosingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        scene.harness.Step(10);
        store = StoreManager::TryInstance();
        clock = TimeManager::TryInstance();
        data = DataManager::TryInstance();
        ASSERT_TRUE(store && clock && data && UIManager::TryInstance());
        summary = UIManager::Instance().SummaryScreen();
        dialog = UIManager::Instance().SkipDialog();
        ASSERT_TRUE(summary && dialog);
        ASSERT_TRUE(summary->valuesText && summary->skipToggle && summary->continueButton)
            << "the summary is wired in the scene";
        ASSERT_TRUE(dialog->skipButton);
    }

    // The clock runs from a minute before closing, at its own pace, until the summary is up.
    void RunToTheSummary() {
        const int closing = store->OpenTime().EndMinutes();
        clock->SetTime((closing - 1) / 60, (closing - 1) % 60);
        daysBefore = data->Data().TotalDays;
        ASSERT_TRUE(scene.harness.StepUntil([&] { return summary->IsShown(); }, 180 * 60));
        EXPECT_EQ(clock->TotalMinutes(), closing);
        EXPECT_FALSE(clock->AllowTimeUpdate()) << "the clock stands still under the summary";
        EXPECT_TRUE(store->Customers().empty());
    }

    std::size_t Clicks() {
        auto& device = static_cast<engine::NullAudioDevice&>(
            engine::AudioSystem::Of(scene.harness.world).device());
        std::size_t n = 0;
        for (const engine::AudioCall& call : device.Calls())
            if (call.kind == engine::AudioCallKind::Play)
                if (const engine::NullVoice* voice = device.FindVoice(call.voice))
                    n += voice->clip == "Click" ? 1 : 0;
        return n;
    }

    // The morning after: the new day runs with the store open.
    void ExpectTheNextMorning() {
        EXPECT_FALSE(summary->IsShown());
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_FALSE(store->IsTodayEnded());
        EXPECT_EQ(clock->TotalMinutes(), store->OpenTime().StartMinutes());
        EXPECT_TRUE(clock->AllowTimeUpdate());
        EXPECT_TRUE(store->IsOpenTime());
        EXPECT_TRUE(store->IsSpawning());
        ASSERT_TRUE(data->Data().CurrentSummary);
        EXPECT_EQ(data->Data().CurrentSummary->TotalCustomers, 0) << "a new day's summary";
        EXPECT_EQ(data->Data().CurrentSummary->PreviousBalance, data->PlayerMoney());
        scene.harness.StepSeconds(2.5);
        EXPECT_GE(clock->TotalMinutes(), store->OpenTime().StartMinutes() + 2) << "the clock runs";
    }

    testsupport::StoreFixture scene;
    StoreManager* store = nullptr;
    TimeManager* clock = nullptr;
    DataManager* data = nullptr;
    SummaryScreen* summary = nullptr;
    SkipDialog* dialog = nullptr;
    int daysBefore = 0;
};

TEST_F(StoreClosingTest, TheSummaryShowsTheDayAndTheSkipLeadsStraightIntoTheNextMorning) {
    RunToTheSummary();
    EXPECT_EQ(summary->valuesText->text(),
              SummaryScreen::ValuesText(*data->Data().CurrentSummary, data->PlayerMoney()));

    // The toggle clicks and changes nothing else until continue.
    engine::Toggle& skip = *summary->skipToggle;
    const std::size_t clicks = Clicks();
    skip.SetIsOn(!skip.isOn());
    skip.SetIsOn(!skip.isOn());
    scene.harness.Step();
    EXPECT_EQ(Clicks(), clicks + 2);
    EXPECT_TRUE(summary->IsShown());
    EXPECT_FALSE(clock->AllowTimeUpdate());

    skip.SetIsOn(true);
    summary->continueButton->Press();
    EXPECT_EQ(data->Data().TotalDays, daysBefore + 1) << "the skipped night is a day";
    ExpectTheNextMorning();
    EXPECT_TRUE(skip.isOn()) << "the toggle keeps its state for the next day";
}

TEST_F(StoreClosingTest, WithoutTheSkipTheNightRunsUnderTheOfferUntilTheStoreOpens) {
    RunToTheSummary();
    summary->skipToggle->SetIsOn(false);
    summary->continueButton->Press();
    EXPECT_FALSE(summary->IsShown());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(clock->AllowTimeUpdate());

    // No ad network: pressing skip shows nothing and skips nothing.
    const int night = clock->TotalMinutes();
    dialog->skipButton->Press();
    scene.harness.StepSeconds(2.5);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(store->IsTodayEnded());
    EXPECT_GE(clock->TotalMinutes(), night + 2) << "the night runs on the clock";

    const int opening = store->OpenTime().StartMinutes();
    clock->SetTime((opening - 1) / 60, (opening - 1) % 60);
    ASSERT_TRUE(scene.harness.StepUntil([&] { return !store->IsTodayEnded(); }, 90 * 60));
    ExpectTheNextMorning();
}

} // namespace
