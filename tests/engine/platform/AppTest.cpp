/*
 * Checks how a run of the game starts, ends and reports failure, by driving whole headless runs in
 * the test process. Options go into an App with empty Backends, Run hands the new World to a boot
 * callback, and the frames follow unless the boot quits or throws. What happened is read back from
 * the exit code, the captured log, the files in a temporary data folder and the static fields of a
 * small behaviour placed in the world. Those fields outlive a run, so a test must reset what it
 * compares. The command-line parser and the stepping harness are tested on their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/TestHarness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(AppOptions, ParsesTheCommandLine) {
    // The frames and headless values count only when ok is true; for a refused command line they
    // are fillers.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int frames;
        bool headless;
    };
    // An option that takes a value is refused without one. The frame count must be a whole number
    // that is not negative: "12x" fails although it starts with digits. An empty data folder name
    // is refused too.
    const Case cases[] = {
        {{}, true, 0, false},
        {{"--headless", "--frames", "30"}, true, 30, true},
        {{"--frames"}, false, 0, false},
        {{"--frames", "-3"}, false, 0, false},
        {{"--frames", "12x"}, false, 0, false},
        {{"--bogus"}, false, 0, false},
        {{"--data-dir", ""}, false, 0, false},
        {{"--scene", "Store", "--input-script", "s.txt"}, true, 0, false},
        {{"--scene"}, false, 0, false},
    };
    for (const Case& c : cases) {
        AppOptions options;
        const auto error = ParseAppOptions(c.args, options);
        EXPECT_EQ(!error.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]);
        if (c.ok) {
            // The row with four arguments is the one that names a scene and a script; in the other
            // accepted rows both must stay empty.
            EXPECT_EQ(options.scene, c.args.size() == 4 ? "Store" : "");
            EXPECT_EQ(options.inputScript, c.args.size() == 4 ? "s.txt" : "");
            EXPECT_EQ(options.frames, c.frames);
            EXPECT_EQ(options.headless, c.headless);
        }
    }
}

// Counts frames and notes the quit message. The fields are static so that a test can read them
// after Run without holding the object.
class Counter : public Behaviour {
public:
    static inline int updates = 0;
    static inline bool quitSeen = false;

protected:
    void Update() override { ++updates; }
    void OnApplicationQuit() override {
        quitSeen = true;
        // Written as late as a game can write, so finding it on disk shows that preferences are
        // saved after the quit message and not before.
        PlayerPrefs::SetInt("quit", 1);
    }
};

TEST(App, RunsTheRequestedFramesThenRaisesQuitAndCommitsPreferences) {
    const testsupport::TempDir folder;
    // The test names this folder but does not create it, so the run has to.
    const std::filesystem::path dir = folder.Path() / "data";
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.dataDir = dir.string();
    Counter::updates = 0;
    App app(options, Backends{});
    std::string dataPath;
    const int code = app.Run([&](World& world) {
        world.CreateObject("counter")->AddComponent<Counter>();
        dataPath = Application::persistentDataPath();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Counter::updates, 5);
    EXPECT_TRUE(Counter::quitSeen);
    EXPECT_EQ(dataPath, dir.string());
    // A second store opened on the file reads what was written to disk, not what the run still
    // held in memory.
    PreferencesStore reread(dir / "prefs.json");
    EXPECT_EQ(reread.GetInt("quit"), 1);
}

// The recording device of tests keeps every call and voice; a headless run of the game may
// go on for days of game time, so its sounds must go to one that keeps nothing.
TEST(App, AHeadlessRunPlaysIntoADeviceThatKeepsNothing) {
    const testsupport::TempDir folder;
    AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = (folder.Path() / "data").string();
    App app(options, Backends{});
    // Starts as true so that a boot that never ran fails the test too.
    bool recording = true;
    app.Run([&](World& world) {
        // NullAudioDevice is the recording device meant here, despite its name; the cast succeeds
        // only if the run was given that one.
        recording = dynamic_cast<NullAudioDevice*>(&AudioSystem::Of(world).device()) != nullptr;
    });
    EXPECT_FALSE(recording);
}

TEST(App, AScreenshotWithoutAWindowFailsLoudly) {
    AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.screenshot = "/tmp/never.png";
    const testsupport::TempDir folder;
    options.dataDir = (folder.Path() / "data").string();
    // Created before the App, so errors logged from its construction onwards are caught.
    LogCapture log;
    App app(options, Backends{});
    EXPECT_EQ(app.Run([](World&) {}), 1);
    EXPECT_TRUE(log.ContainsError("screenshot"));
}

// A start that fails ends the run with status 1: a part that reports it and runs on, a boot
// that asks to quit before the first frame, and a boot that throws (and must not be told to
// quit, or what it half made would save over the player's files).
TEST(App, AFailedStartEndsWithStatusOne) {
    // The updates field tells a start that merely reported failure, which still runs its four
    // frames, from one that ended before the first. The quitRaised field tells an orderly quit
    // from a boot that threw.
    struct Case {
        const char* name;
        std::function<void()> boot;
        int exitCode;
        int updates;
        bool quitRaised;
        const char* logged;
    };
    const Case cases[] = {
        {"reported", [] { Application::SetExitCode(1); }, 1, 4, true, nullptr},
        {"quit", [] { Application::Quit(1); }, 1, 0, true, nullptr},
        {"threw", [] { throw std::runtime_error("no catalogue"); }, 1, 0, false,
         "the game could not start: no catalogue"},
        {"good", [] {}, 0, 4, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions options;
        options.headless = true;
        options.frames = 4;
        const testsupport::TempDir folder;
        options.dataDir = (folder.Path() / "data").string();
        Counter::updates = 0;
        // The cases share the static fields, so without the reset one case's quit would count for
        // the next.
        Counter::quitSeen = false;
        LogCapture log;
        App app(options, Backends{});
        const int code = app.Run([&](World& world) {
            // Added before the boot runs: if the boot throws or quits, a listener is already
            // there, and a missing quit message means that none was sent.
            world.CreateObject("counter")->AddComponent<Counter>();
            c.boot();
        });
        EXPECT_EQ(code, c.exitCode);
        EXPECT_EQ(Counter::updates, c.updates);
        EXPECT_EQ(Counter::quitSeen, c.quitRaised);
        if (c.logged) {
            EXPECT_TRUE(log.ContainsError(c.logged));
        }
    }
}

TEST(TestHarness, StepsFixedFramesAndScriptsRandomDraws) {
    TestHarness h;
    // The scripted draw is the fraction of the range: 0 + 0.5 * (10 - 0) = 5.
    h.random.Push(0.5f);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), 5.0f);
    // One second at 0.02 s a frame is 50 frames.
    h.StepSeconds(1.0);
    EXPECT_EQ(Time::frameCount(), 50);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);
    int frames = 0;
    // The condition counts its own calls and holds at the fourth. The second wait never comes true
    // and must give up after its limit of three steps instead of hanging.
    EXPECT_TRUE(h.StepUntil([&] { return ++frames > 3; }));
    EXPECT_FALSE(h.StepUntil([] { return false; }, 3));
}

} // namespace
