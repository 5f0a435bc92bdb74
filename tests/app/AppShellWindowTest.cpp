// The app shell in a real window under a virtual X display, played through SDL's event queue
// by an input script: the first launch with its privacy notice, the menu and the store's
// loading screen; a second launch over the same data folder; a settings change that survives
// a restart. Where to click is read from the shipped scenes' own layout.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/platform/App.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "game/UI/SettingsWindow.h"
#include "support/GameWindow.h"
#include "support/Pixels.h"
#include "support/TempDir.h"
#include "tests/game/Scripts/AppShellFixture.h"

using namespace engine;

namespace {

using testsupport::GameRun;
using testsupport::RunCommand;
using testsupport::RunResult;
using testsupport::Show;
using testsupport::WindowScript;

constexpr int Width = testsupport::WindowWidth;
constexpr int Height = testsupport::WindowHeight;

// A widget's screen rectangle (origin bottom-left, as the screenshots' rows run), read from
// a scene loaded headless at the window's size.
struct Layout {
    Rect accept, play, loadingBar, prompt, settingsButton, musicSlider, settingsPanel;

    static Layout Read() {
        Layout layout;
        testsupport::StoreFixture app;
        const auto rectOf = [](const char* name, const char* parent = nullptr) {
            GameObject* go = shelltest::Named(name);
            if (parent) go = &shelltest::Named(parent)->transform().Find(name)->gameObject();
            return go->GetComponent<RectTransform>()->GetWorldRect();
        };
        EXPECT_TRUE(SceneManager::LoadScene("Splash"));
        layout.accept = rectOf("AcceptButton");
        EXPECT_TRUE(SceneManager::LoadScene("Menu"));
        layout.play = rectOf("PlayButton");
        layout.loadingBar = rectOf("LoadingSlider");
        layout.prompt = rectOf("Prompt");
        EXPECT_TRUE(SceneManager::LoadScene("Store"));
        layout.settingsButton = rectOf("SettingsButton");
        layout.musicSlider = rectOf("Slider", "Music");
        layout.settingsPanel = rectOf("Panel", "SettingsWindow");
        return layout;
    }
};

// Input script steps at given frames, with points in the engine's screen space (origin
// bottom-left, as the screenshots' rows run).
WindowScript::Point InWindow(Vector2 screen) {
    return WindowScript::FromScreen(screen, Height);
}
// Press in this frame, release in the next.
WindowScript& Click(WindowScript& s, int frame, Vector2 at) {
    return s.At(frame).Move(InWindow(at)).Click(InWindow(at));
}
WindowScript& Drag(WindowScript& s, int frame, Vector2 from, Vector2 to, int steps) {
    s.At(frame).Move(InWindow(from)).Down(InWindow(from));
    for (int i = 1; i <= steps; ++i)
        s.At(frame + i).Move(InWindow(from + (to - from) * (float(i) / steps)));
    return s.At(frame + steps + 1).Up(InWindow(to));
}

Color32 PixelAt(const Texture& image, Vector2 screen) {
    return testsupport::PixelAt(image, screen);
}

bool Near(Color32 p, Color32 target, int tolerance = 12) {
    return testsupport::Near(p, target, tolerance);
}

// The scenes' own colours as the window draws them.
constexpr Color32 ButtonGreen{40, 131, 83, 255}; // accept, play, the continue prompt
constexpr Color32 BarFill{77, 217, 115, 255};
constexpr Color32 BarTrack{56, 64, 71, 255};
constexpr Color32 LoadingBackground{23, 28, 33, 255};
constexpr Color32 Handle{255, 255, 255, 255};

class AppShellWindow : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        layout = Layout::Read();
    }

    std::filesystem::path Shot(const std::string& name) const { return File(name + ".png"); }

    // Runs the game in the window for the script's frames, from the splash or in `scene`;
    // false when no display could start in CI (the test is then skipped).
    bool Play(const WindowScript& script, int frames, const std::string& scene = {}) {
        GameRun run{.dataDir = data,
                    .scene = scene,
                    .frames = frames,
                    .script = script,
                    .screenshot = false};
        return WindowTest::Play(run);
    }

    std::shared_ptr<Texture> Load(const std::string& name) { return Picture(name + ".png"); }

    // The preferences the game left in its data folder.
    std::unique_ptr<PreferencesStore> Preferences() const {
        auto prefs = std::make_unique<PreferencesStore>(data / "prefs.json");
        EXPECT_TRUE(prefs->Load());
        return prefs;
    }

    std::filesystem::path data = File("data");
    Layout layout;
};

TEST_F(AppShellWindow, FirstLaunchAsksOnceThenTheMenuLoadsTheStoreAfterATap) {
    const Vector2 bar = layout.loadingBar.position();
    const float barWidth = layout.loadingBar.width;
    const auto onBar = [&](float fraction) {
        return bar + Vector2{barWidth * fraction, layout.loadingBar.height / 2};
    };
    const Vector2 barLow = onBar(0.15f);
    // Scripted runs step 1/60 s a frame: the menu is in about 4.2 s after the answer, the
    // store's continue step as long after play.
    WindowScript script;
    script.At(30).Screenshot(Shot("notice"));
    Click(script, 40, layout.accept.center()).At(330).Screenshot(Shot("menu"));
    Click(script, 340, layout.play.center()).At(343).Screenshot(Shot("bar-start"));
    script.At(437).Screenshot(Shot("bar-filling")).At(620).Screenshot(Shot("continue"));
    Click(script, 630, {Width * 0.5f, Height * 0.2f}).At(722).Screenshot(Shot("store"));
    if (!Play(script, 723)) GTEST_SKIP() << "no virtual display could be started";

    const auto notice = Load("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(Near(PixelAt(*notice, layout.accept.center() + Vector2{0, 25}), ButtonGreen))
        << "the notice's accept button " << Show(PixelAt(*notice, layout.accept.center()));

    const auto menu = Load("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Near(PixelAt(*menu, layout.play.center() + Vector2{0, 25}), ButtonGreen))
        << "the play button";
    EXPECT_FALSE(Near(PixelAt(*menu, layout.accept.center() + Vector2{0, 25}), ButtonGreen))
        << "no notice over the menu";
    // The menu asks for a banner at the top left: it covers the awning's white stripe there.
    const Color32 awningWhite = PixelAt(*menu, {120, Height - 56}); // just below the banner
    EXPECT_GT(awningWhite.r, 200) << "the awning's white stripe " << Show(awningWhite);
    EXPECT_FALSE(Near(PixelAt(*menu, {120, Height - 10}), awningWhite, 30))
        << "the banner " << Show(PixelAt(*menu, {120, Height - 10}));

    // Two frames after the tap the bar waits its tenth of a second; 1.6 s on it is at half.
    const auto start = Load("bar-start");
    const auto filling = Load("bar-filling");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(filling, nullptr);
    EXPECT_TRUE(Near(PixelAt(*start, barLow), BarTrack)) << Show(PixelAt(*start, barLow));
    EXPECT_TRUE(Near(PixelAt(*filling, onBar(0.45f)), BarFill))
        << Show(PixelAt(*filling, onBar(0.45f)));
    EXPECT_TRUE(Near(PixelAt(*filling, onBar(0.55f)), BarTrack))
        << Show(PixelAt(*filling, onBar(0.55f)));

    const auto continueShot = Load("continue");
    ASSERT_NE(continueShot, nullptr);
    EXPECT_TRUE(Near(PixelAt(*continueShot, barLow), LoadingBackground))
        << "the bar gave way " << Show(PixelAt(*continueShot, barLow));
    EXPECT_TRUE(Near(PixelAt(*continueShot, layout.prompt.center() + Vector2{0, 30}), ButtonGreen))
        << "the continue prompt";

    const auto store = Load("store");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(
        Near(PixelAt(*store, layout.settingsButton.center() + Vector2{0, 20}), {64, 77, 92, 255}))
        << "the store's settings button "
        << Show(PixelAt(*store, layout.settingsButton.center() + Vector2{0, 20}));
    EXPECT_FALSE(Near(PixelAt(*store, {40, 40}), LoadingBackground)) << "the loading screen left";

    EXPECT_EQ(Preferences()->GetInt("PrivacyPolicySet", 0), 1);
    EXPECT_TRUE(std::filesystem::exists(data / "GameData.dat")) << "the store ran and saved";

    // The same data folder again: no notice, the menu comes on its own.
    WindowScript again;
    again.At(0)
        .Move(InWindow({20, 20})) // off the buttons, so none is tinted as hovered
        .At(30)
        .Screenshot(Shot("relaunch"))
        .At(300)
        .Screenshot(Shot("menu-again"));
    ASSERT_TRUE(Play(again, 301));
    const auto relaunch = Load("relaunch");
    const auto menuAgain = Load("menu-again");
    ASSERT_NE(relaunch, nullptr);
    ASSERT_NE(menuAgain, nullptr);
    EXPECT_TRUE(Near(PixelAt(*relaunch, {40, 40}), LoadingBackground)) << "loading, not asking";
    EXPECT_FALSE(Near(PixelAt(*relaunch, layout.accept.center() + Vector2{0, 25}), ButtonGreen));
    EXPECT_TRUE(Near(PixelAt(*menuAgain, layout.play.center() + Vector2{0, 25}), ButtonGreen));
}

// What the store applies at its start, read inside a headless run of the app over the folder.
struct StartedMixer {
    float slider = -1;
    float decibels = 1000;
};

StartedMixer MixerAfterRestart(const std::filesystem::path& data) {
    AppOptions options;
    options.headless = true;
    options.frames = 3;
    options.dataDir = data.string();
    App app(options, Backends{});
    StartedMixer seen;
    app.Run([&](World& world) {
        EXPECT_TRUE(SceneManager::LoadScene("Store"));
        world.Step(0.02f); // the scene's starts
        auto* window = FindObjectOfType<Veltrane::Marlowick::SettingsWindow>(true);
        seen.slider = window->bgmSlider->value();
        window->audioMixer->GetFloat("BGM Volume", seen.decibels);
    });
    return seen;
}

TEST_F(AppShellWindow, TheMusicVolumeSetInTheWindowSurvivesARestart) {
    const Rect track = layout.musicSlider;
    const Vector2 from = track.position() + Vector2{track.width * 0.8f, track.height / 2};
    const Vector2 to = track.position() + Vector2{track.width * 0.25f, track.height / 2};
    const float expected = (float(int(to.x)) - track.x) / track.width; // whole pixels
    // Early in the store's run: its fader is gone after a second, and its first interstitial
    // countdown, which covers the screen, starts only after fifteen.
    WindowScript script;
    Click(script, 70, layout.settingsButton.center());
    Drag(script, 74, from, to, 6).At(83).Screenshot(Shot("dragged"));
    Click(script, 84, {layout.settingsPanel.x - 60, layout.settingsPanel.y - 40});
    script.At(88).Screenshot(Shot("closed"));
    if (!Play(script, 89, "Store")) GTEST_SKIP() << "no virtual display";
    EXPECT_NEAR(Preferences()->GetFloat("BGM Volume", -1), expected, 0.01f);
    const auto closed = Load("closed");
    ASSERT_NE(closed, nullptr);
    EXPECT_FALSE(Near(PixelAt(*closed, to), Handle, 4)) << "the window closed";

    WindowScript reopen;
    Click(reopen, 70, layout.settingsButton.center()).At(76).Screenshot(Shot("reopened"));
    ASSERT_TRUE(Play(reopen, 77, "Store"));
    const auto reopened = Load("reopened");
    ASSERT_NE(reopened, nullptr);
    const Vector2 handle = track.position() + Vector2{track.width * expected, track.height / 2};
    EXPECT_TRUE(Near(PixelAt(*reopened, handle), Handle, 4))
        << "the handle where it was left " << Show(PixelAt(*reopened, handle));
    EXPECT_FALSE(Near(PixelAt(*reopened, from), Handle, 4)) << "not at the default 0.8";

    const StartedMixer mixer = MixerAfterRestart(data);
    EXPECT_NEAR(mixer.slider, expected, 0.01f);
    EXPECT_NEAR(mixer.decibels, 20 * std::log10(expected), 0.2f);
}

#ifdef MARLOWICK_GAME_BINARY
// Headless starts by name or build index; a scene that is not there fails the start loudly
// rather than running an empty world and reporting success.
TEST(GameStart, TheSceneOptionStartsThereAndAnUnknownSceneFailsTheStart) {
    struct Case {
        const char* scene;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {"Store", 0, "Marlowick started"},
        {"2", 0, "Marlowick started"},
        {"Nowhere", 1, "the game cannot start in scene \"Nowhere\""},
        {"7", 1, "the game cannot start in scene \"7\""},
    };
    const testsupport::TempDir data;
    for (const Case& c : cases) {
        const RunResult run =
            RunCommand(fmt::format("'{}' --headless --frames 3 --scene '{}' --data-dir '{}'",
                                   MARLOWICK_GAME_BINARY, c.scene, data.Path().string()));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.scene << "\n" << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << c.scene << "\n" << run.output;
    }
}
#endif

} // namespace
