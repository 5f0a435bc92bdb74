// The game's own consent module: where consent is asked for, and the kept answer.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ads/AdsSystem.h"
#include "engine/ads/LocalConsent.h"
#include "engine/core/GameObject.h"
#include "engine/platform/TestHarness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

TEST(LocalConsent, RegionsThatAskForConsent) {
    struct Case {
        const char* locale;
        bool asks;
    };
    // The region after the underscore decides, not the language: en_GB asks and en_US does not.
    // Locales without a region, the empty one included, do not ask.
    const Case cases[] = {
        {"de_DE.UTF-8", true},  {"fr_FR", true},    {"en_GB.UTF-8", true}, {"nb_NO", true},
        {"en_US.UTF-8", false}, {"C.UTF-8", false}, {"POSIX", false},      {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(LocalConsent::LocaleNeedsConsent(c.locale), c.asks) << c.locale;
}

class LocalConsentTest : public ::testing::Test {
protected:
    LocalConsentTest() {
        auto owned = std::make_unique<LocalConsent>();
        consent = owned.get();
        AdsSystem::Of(harness.world).SetConsent(std::move(owned));
        UiSystem::Of(harness.world);
    }

    // Sets the debug geography and waits for the answer, so that Status can be read on the next
    // line. The callback writes to a local, which is why the function waits before it returns.
    void Update(DebugGeography geography) {
        bool done = false;
        consent->Update({false, ConsentDebugSettings{geography, {}}},
                        [&](std::optional<FormError>) { done = true; });
        Await([&] { return done; });
    }
    bool Await(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness.Step();
        }
        return done();
    }

    TestHarness harness;
    LocalConsent* consent = nullptr;
};

TEST_F(LocalConsentTest, TheTestGeographyDecidesUntilTheFormIsAnswered) {
    Update(DebugGeography::NotEEA);
    EXPECT_EQ(consent->Status(), ConsentStatus::NotRequired);
    Update(DebugGeography::EEA);
    EXPECT_EQ(consent->Status(), ConsentStatus::Required);

    std::atomic<bool> closed = false;
    consent->LoadAndShowConsentFormIfRequired([&](std::optional<FormError>) { closed = true; });
    // Two frames for the form to be built before it is looked up by name among the world's root
    // objects.
    harness.Step(2);
    GameObject* form = nullptr;
    for (GameObject* root : harness.world.Roots())
        if (root->GetName() == "Consent Form") form = root;
    ASSERT_NE(form, nullptr);
    Button* no = nullptr;
    for (Button* b : form->GetComponentsInChildren<Button>())
        if (b->GetName() == "Do not consent") no = b;
    ASSERT_NE(no, nullptr);
    no->Press();
    ASSERT_TRUE(Await([&] { return closed.load(); }));
    // Obtained means the question was answered, not that the answer was yes. The refusal is kept
    // as 0, and the default of -1 tells it from no answer at all.
    EXPECT_EQ(consent->Status(), ConsentStatus::Obtained);
    EXPECT_EQ(PlayerPrefs::GetInt(LocalConsent::AnswerKey, -1), 0);

    // Asking again with the geography that gave Required before must not undo the answer.
    Update(DebugGeography::EEA);
    EXPECT_EQ(consent->Status(), ConsentStatus::Obtained) << "the kept answer stands";
}

} // namespace
