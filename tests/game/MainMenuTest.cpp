// The menu: its music from its start, play through the loader's continue step, and quit.
#include "game/MainMenu.h"
#include "engine/core/Application.h"
#include "game/AudioManager.h"
#include "tests/game/Scripts/AppShellFixture.h"

namespace {

using shelltest::Shown;
using Veltrane::Marlowick::AudioManager;
using Veltrane::Marlowick::MainMenu;

class MainMenuTest : public shelltest::AppShellTest {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use menu
        // without checking it. The frame is stepped before the search so that the loaded scene has
        // begun running.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
        Step();
        menu = engine::FindObjectOfType<MainMenu>();
        ASSERT_NE(menu, nullptr);
    }
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, PlaysItsMusicFromTheStart) {
    // Without this check, a menu with no clip and a manager playing nothing would compare equal
    // and pass.
    ASSERT_NE(menu->backgroundMusic.Get(), nullptr);
    EXPECT_EQ(AudioManager::Instance().currentBGM(), menu->backgroundMusic.Get());
}

TEST_F(MainMenuTest, PlayStartsTheStoresLoadWithItsContinueStep) {
    Click("PlayButton");
    EXPECT_TRUE(Loader().IsLoading());
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Loader().CanContinue) << "the store waits for the player";
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(MainMenuTest, TheQuitButtonEndsTheApp) {
    Click("QuitButton");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // A hidden panel shows that quitting does not also start the load that the play button starts.
    EXPECT_FALSE(Shown("LoadingPanel"));
}

} // namespace
