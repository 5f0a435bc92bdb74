// The splash: the privacy notice on the first launch only, either answer kept, then the menu.
#include <cmath>

#include "engine/core/Application.h"
#include "game/Scripts/SplashSceneManager.h"
#include "tests/game/Scripts/AppShellFixture.h"

namespace {

using shelltest::ActiveScene;
using shelltest::Shown;

class SplashTest : public shelltest::AppShellTest {
protected:
    // Preferences have to be set or cleared before this call, because the single step here already
    // lets the splash act on them.
    void StartSplash() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Splash"));
        Step();
    }
};

TEST_F(SplashTest, FirstLaunchWaitsForAnAnswerEitherAnswerIsKeptAndTheMenuFollows) {
    for (const char* answer : {"AcceptButton", "DeclineButton"}) {
        SCOPED_TRACE(answer);
        // Both answers run in the same test, so the answer kept in the first round must be wiped
        // for the second to count as a first launch.
        prefs().DeleteAll();
        StartSplash();
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::NeverSleep);
        // Longer than the 8 seconds StepUntilScene allows by default, so a splash that moved on by
        // itself would be caught.
        StepSeconds(10);
        EXPECT_TRUE(Shown("PrivacyNotice"));
        EXPECT_EQ(ActiveScene(), SplashScene);
        EXPECT_FALSE(Loader().IsLoading());
        EXPECT_EQ(prefs().Count(), 0u) << "the splash writes nothing before the answer";

        Click(answer);
        // Declining stores 1 too: the key records that an answer was given, not which one.
        EXPECT_EQ(prefs().GetInt(SplashSceneManager::PolicyKey, 0), 1);
        EXPECT_TRUE(Shown("LoadingPanel"));
        ASSERT_TRUE(StepUntilScene(MenuScene));
        EXPECT_FALSE(Shown("LoadingPanel")) << "no continue step before the menu";
    }
}

TEST_F(SplashTest, ALaterLaunchShowsNoNoticeAndLoadsTheMenuAtOnce) {
    prefs().SetInt(SplashSceneManager::PolicyKey, 1);
    StartSplash();
    EXPECT_FALSE(Shown("PrivacyNotice"));
    EXPECT_TRUE(Loader().IsLoading());
    ASSERT_TRUE(StepUntilScene(MenuScene));
    EXPECT_FALSE(Shown("TapToContinue"));
}

TEST_F(SplashTest, TheStoredVolumesAreOnTheMixerBeforeTheMenuMusicStarts) {
    prefs().SetInt(SplashSceneManager::PolicyKey, 1);
    prefs().SetFloat("BGM Volume", 0.0f);
    StartSplash();
    engine::AudioMixer& mixer =
        *engine::FindObjectOfType<SplashSceneManager>(true)->audioMixer.Get();
    float bgm = 0, sfx = 0;
    ASSERT_TRUE(mixer.GetFloat("BGM Volume", bgm));
    ASSERT_TRUE(mixer.GetFloat("SFX Volume", sfx));
    // A volume of 0 has no finite logarithm, so silence is expected as a fixed -80; the default
    // 0.8 comes to about -1.94.
    EXPECT_EQ(bgm, -80.0f);
    EXPECT_NEAR(sfx, 20 * std::log10(0.8f), 1e-4) << "unset: the default 0.8";
    // The two entries are the ones this test set itself; the default for the unset volume is not
    // stored.
    EXPECT_EQ(prefs().Count(), 2u) << "applying writes nothing";
}

} // namespace
