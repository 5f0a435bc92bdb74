// The loading screen over the real menu and store: its texts under scripted frame times, the
// continue step that waits for the player, one load at a time, and activation at a frame's
// start.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "tests/game/Scripts/AppShellFixture.h"

namespace {

using shelltest::ActiveScene;
using shelltest::AppShellTest;
using shelltest::Shown;

TEST(SceneLoaderText, IsTheTruncatedPercentWithoutABlank) {
    struct Case {
        float bar;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0%"},   {0.005f, "0%"},  {0.29f, "29%"}, // a float product: 28.99... in double
        {0.57f, "57%"}, {0.999f, "99%"}, {1.0f, "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneLoader::PercentText(c.bar), c.text) << c.bar;
}

class SceneLoaderTest : public AppShellTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
        Step();
    }
    std::string Text() const { return Loader().PersentageText->text(); }
    float Bar() const { return Loader().LoadingSlider->value(); }
};

TEST(SceneLoaderBar, FollowsTheFramesRealTimeThenHolds) {
    struct Case {
        std::vector<float> frames;      // real seconds, as the window's loop passes them
        std::vector<std::string> texts; // after each frame
    };
    const Case cases[] = {
        // 0.6 s a frame: 20 points each (the first frame also ends the loader's wait of a
        // tenth of a second); the bar is clamped at full, then set back to 99.
        {{0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, {"20%", "40%", "60%", "80%", "100%", "99%"}},
        // A third of 0.87 s is 0.29 in float arithmetic.
        {{0.87f}, {"29%"}},
        // The first tenth of a second only waits; a short frame then moves the bar less
        // than a point: "0%", no longer the starting "0 %".
        {std::vector<float>(6, 1.0f / 60.0f), {"0 %", "0 %", "0 %", "0 %", "0 %", "0%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        testsupport::StoreFixture app;
        ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
        app.harness.Step();
        SceneLoader& loader = *SceneLoader::instance();
        loader.LoadSceneNoWithContinue(2);
        EXPECT_EQ(loader.PersentageText->text(), "0 %");
        EXPECT_EQ(loader.LoadingSlider->value(), 0.0f);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            app.harness.world.Step(c.frames[i]);
            EXPECT_EQ(loader.PersentageText->text(), c.texts[i]) << "frame " << i;
        }
    }
}

TEST_F(SceneLoaderTest, TheStoreWaitsForThePlayerHoweverLong) {
    Loader().LoadSceneNoWithContinue(StoreScene);
    ASSERT_TRUE(StepUntilContinueShows());
    EXPECT_EQ(Text(), "100 %");
    EXPECT_EQ(Bar(), 1.0f);
    EXPECT_FALSE(Shown("LoadingBar")) << "the bar gives way to the continue button";
    StepSeconds(20);
    EXPECT_EQ(ActiveScene(), MenuScene);
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Loader().CanContinue);
}

// A tap, a click or a key press ends the wait in its frame; the menu's frame still ends as a
// menu frame and the store comes in at the start of the next one.
TEST(SceneLoaderContinue, ThePressOfATapAClickOrAKeyShowsTheStoreInTheNextFrame) {
    const std::function<void(engine::ScriptedInput&)> presses[] = {
        [](engine::ScriptedInput& in) {
            in.PointerDown({640, 360});
        },
        [](engine::ScriptedInput& in) {
            in.FingerDown(0, {200, 600});
        },
        [](engine::ScriptedInput& in) { in.PressKey(engine::KeyCode::Space); },
    };
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE(i);
        testsupport::StoreFixture app;
        engine::ScriptedInput& input = app.input;
        ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
        app.harness.Step();
        SceneLoader::instance()->LoadSceneNoWithContinue(2);
        ASSERT_TRUE(app.harness.StepUntil([] { return shelltest::Shown("TapToContinue"); }));
        presses[i](input);
        app.harness.Step();
        EXPECT_TRUE(SceneLoader::instance()->CanContinue);
        EXPECT_EQ(shelltest::ActiveScene(), 1);
        EXPECT_TRUE(shelltest::Shown("MenuCanvas")) << "nothing of the menu went mid-frame";
        app.harness.Step();
        EXPECT_EQ(shelltest::ActiveScene(), 2);
        EXPECT_FALSE(shelltest::Shown("LoadingPanel"));
        EXPECT_FALSE(shelltest::Shown("MenuCanvas"));
    }
}

TEST_F(SceneLoaderTest, ASecondRequestWhileLoadingIsIgnoredAndADoubleTapOnPlayLoadsOnce) {
    int storeLoads = 0;
    const auto token = engine::SceneManager::sceneLoaded().Subscribe(
        [&](int index) { storeLoads += index == StoreScene ? 1 : 0; });
    Click("PlayButton");
    Click("PlayButton"); // the loading screen is over the menu by now
    Loader().LoadSceneNoWithContinue(StoreScene);
    Loader().LoadSceneNo(MenuScene);
    EXPECT_TRUE(app.harness.log.Contains("the new request is ignored"));
    ASSERT_TRUE(StepUntilContinueShows());
    Click("TapToContinue");
    ASSERT_TRUE(StepUntilScene(StoreScene));
    StepSeconds(6);
    EXPECT_EQ(storeLoads, 1);
    EXPECT_EQ(ActiveScene(), StoreScene);
    EXPECT_FALSE(Shown("LoadingPanel"));
    engine::SceneManager::sceneLoaded().Unsubscribe(token);
}

TEST_F(SceneLoaderTest, APlainLoadHidesTheScreenOnlyOnceTheSceneIsIn) {
    Loader().LoadSceneNo(StoreScene);
    EXPECT_FALSE(Shown("TapToContinue"));
    // The bar's three seconds, its hold and the full second.
    while (ActiveScene() != StoreScene && engine::Time::realtimeSinceStartup() < 10) {
        EXPECT_TRUE(Shown("LoadingPanel"));
        Step();
    }
    EXPECT_EQ(ActiveScene(), StoreScene);
    EXPECT_GT(engine::Time::realtimeSinceStartup(), 4.0f);
    EXPECT_FALSE(Shown("LoadingPanel"));
    EXPECT_FALSE(Shown("TapToContinue"));
}

TEST_F(SceneLoaderTest, ASceneThatCannotLoadLeavesTheOldOneUsable) {
    Loader().LoadSceneNo(std::string("Nowhere"));
    StepSeconds(6);
    EXPECT_TRUE(app.harness.log.ContainsError("\"Nowhere\" is not in the build list"));
    EXPECT_EQ(ActiveScene(), MenuScene);
    EXPECT_FALSE(Shown("LoadingPanel")) << "no screen left waiting for a tap that leads nowhere";
    EXPECT_FALSE(Loader().IsLoading());
    Loader().LoadSceneNoWithContinue(StoreScene);
    EXPECT_TRUE(Loader().IsLoading()) << "the next request is served";
}

TEST_F(SceneLoaderTest, LaterCopiesRemoveThemselvesAndTheFirstSurvivesLoads) {
    SceneLoader* first = SceneLoader::instance();
    Loader().LoadSceneNoWithContinue(StoreScene);
    ASSERT_TRUE(StepUntilContinueShows());
    TapKey(engine::KeyCode::Space);
    ASSERT_TRUE(StepUntilScene(StoreScene));
    EXPECT_EQ(SceneLoader::instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<SceneLoader>(true).size(), 1u);
}

} // namespace
