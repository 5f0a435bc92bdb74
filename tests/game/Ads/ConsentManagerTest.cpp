// The consent flow against a scripted consent module.
#include "game/Ads/ConsentManager.h"

#include <thread>

#include "engine/ads/ScriptedConsent.h"
#include "engine/core/BuildInfo.h"
#include "game/Ads/AdSettings.h"
#include "tests/game/Ads/AdsFixture.h"

namespace adstest {
namespace {

// The scripted service goes into the world before Run adds a ConsentManager, so the manager's
// first request already reaches it. Tests set the script's fields first, then call Run, then read
// its counters.
class ConsentManagerTest : public AdsFixture {
protected:
    ConsentManagerTest() {
        auto service = std::make_unique<engine::ScriptedConsent>();
        // The raw pointer is taken before the move hands the service over; the tests still need it
        // to script answers.
        consent = service.get();
        engine::AdsSystem::Of(harness.world).SetConsent(std::move(service));
    }

    // Starts the flow and answers the update and the load-and-show step, from another thread
    // as the module may.
    void Run(std::optional<engine::FormError> updateError = std::nullopt) {
        // A failed ASSERT in here returns from Run, not from the test that called it.
        harness.world.CreateObject("Consent")->AddComponent<ConsentManager>();
        harness.Step();
        ASSERT_EQ(consent->updates.size(), 1u);
        // Joining at once keeps the by-reference captures valid and makes sure the answer has
        // arrived before the next frame.
        std::thread([&] { consent->updates[0](updateError); }).join();
        harness.Step();
        // The load-and-show request is expected even when the update was answered with an error,
        // so a failed update does not end the flow by itself.
        ASSERT_EQ(consent->loadAndShows.size(), 1u);
        std::thread([&] { consent->loadAndShows[0](std::nullopt); }).join();
        harness.Step(3);
    }

    engine::ScriptedConsent* consent = nullptr;
};

TEST_F(ConsentManagerTest, TestGeographyAndDevicesAreSentOnlyInDebugBuilds) {
    AdSettings settings;
    settings.consentDebugGeography = 1;
    settings.consentTestDeviceHashedIds = {"0123456789ABCDEF0123456789ABCDEF"};
    // The build type is an argument, so both outcomes can be checked whichever way the tests are
    // built.
    const engine::ConsentRequestParameters shipped = ConsentManager::BuildRequest(settings, false);
    EXPECT_FALSE(shipped.tagForUnderAgeOfConsent);
    EXPECT_FALSE(shipped.debugSettings.has_value());
    const engine::ConsentRequestParameters debug = ConsentManager::BuildRequest(settings, true);
    ASSERT_TRUE(debug.debugSettings.has_value());
    EXPECT_EQ(debug.debugSettings->geography, engine::DebugGeography::EEA);
    EXPECT_EQ(debug.debugSettings->testDeviceHashedIds, settings.consentTestDeviceHashedIds);
}

TEST_F(ConsentManagerTest, ThisBuildSendsTheRequestItsBuildTypeAllows) {
    Run();
    ASSERT_TRUE(consent->lastRequest.has_value());
    EXPECT_EQ(consent->lastRequest->debugSettings.has_value(), engine::IsDebugBuild);
}

TEST_F(ConsentManagerTest, NoFormIsShownWhenConsentIsNotRequired) {
    consent->status = engine::ConsentStatus::NotRequired;
    Run();
    // The status decides about showing, not about loading: one load, no form shown.
    EXPECT_EQ(consent->formLoads, 1) << "a form may be loaded";
    EXPECT_EQ(consent->formsShown, 0);
}

TEST_F(ConsentManagerTest, AFormClosedWithoutConsentIsShownAgainOneRoundAFrame) {
    consent->closeFormsAtOnce = true;
    Run();
    // Run steps frames of its own and may show the form more than once, so later counts are taken
    // relative to this one.
    const int shown = consent->formsShown;
    EXPECT_GE(shown, 1);
    harness.Step(20);
    // A form that closes at once would spin without end inside one call; here each round
    // waits for the next frame (a load and a show, a frame each).
    EXPECT_GE(consent->formsShown - shown, 5);
    // At most one show a frame gives 20 in 20 frames; rounds of two frames give about 10, which
    // leaves slack above the lower bound of 5.
    EXPECT_LE(consent->formsShown - shown, 20);
    consent->status = engine::ConsentStatus::Obtained;
    // These frames let a round already under way finish before the settled count is read.
    harness.Step(3);
    const int settled = consent->formsShown;
    harness.Step(10);
    EXPECT_EQ(consent->formsShown, settled) << "consent given: the form stays away";
}

TEST_F(ConsentManagerTest, AFailedUpdateIsLoggedOnceAfterTheAutomaticStepAndNoFormLoads) {
    Run(engine::FormError{2, "consent information unavailable"});
    EXPECT_EQ(consent->formLoads, 0);
    int errors = 0;
    for (const engine::LogEntry& e : harness.log.Entries())
        errors += e.type == engine::LogType::Error &&
                  e.message.find("consent information unavailable") != std::string::npos;
    // Run answers the load-and-show step without an error, so the message can come from the update
    // alone; logging it at both steps would count 2.
    EXPECT_EQ(errors, 1);
}

TEST_F(ConsentManagerTest, AFormLoadErrorEndsTheFlow) {
    consent->loadFailure = engine::FormError{5, "form not available"};
    Run();
    // A single load shows that the error is not followed by a retry.
    EXPECT_EQ(consent->formLoads, 1);
    EXPECT_EQ(consent->formsShown, 0);
    EXPECT_TRUE(harness.log.ContainsError("form not available"));
}

} // namespace
} // namespace adstest
