// tests/support/GameWindow.h
// The one way a test starts the real `marlowick` window: under xvfb-run in a virtual X
// display, on a data folder of the test's own, with an event script played through the
// window's input (--input-script) and the last frame written as a picture. A test derives
// from WindowTest, describes its runs as GameRuns, plays them and looks at what came out.
// The test target must define MARLOWICK_GAME_BINARY (marlowick_needs_game_binary in
// cmake/Modules.cmake).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Texture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowScript.h"

namespace testsupport {

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

// One start of the game. Its files sit in the test's folder under its name: the picture of
// its last frame <name>.png, what it printed <name>.log, its script <name>.script.
struct GameRun {
    std::string name = "run";
    std::filesystem::path dataDir{}; // empty: <name>-data in the test's folder
    std::string scene = "Store";     // empty: from the splash, as a player starts it
    int frames = 150;
    WindowScript script{};
    bool screenshot = true;
    std::filesystem::path assets = engine::AssetDatabase::DefaultRoot();
    std::string extra{}; // more of the command line
    // A run that is meant to log an error (a spoilt save, say) turns this off.
    bool expectNoErrors = true;

    // Once it ran.
    int exitCode = -1;
    std::string output{};
};

// The game's log lines for errors start with "error:".
inline bool LogsAnError(const std::string& output) {
    return output.starts_with("error:") || output.find("\nerror:") != std::string::npos;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (GameBinary().empty())
            FAIL() << "MARLOWICK_GAME_BINARY is not defined for this test target";
        if (!OnPath("xvfb-run") || !OnPath("Xvfb")) {
            if (InCi()) GTEST_SKIP() << "xvfb-run or Xvfb is not installed";
            FAIL() << "xvfb-run and Xvfb are needed (scripts/setup installs them)";
        }
    }
    // What a failed test saw is kept for a look.
    void TearDown() override {
        if (!HasFailure()) return;
        folder_.Keep();
        std::printf("the runs' files are kept in %s\n", Folder().string().c_str());
    }

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::filesystem::path File(const std::string& name) const { return Folder() / name; }
    std::filesystem::path DataDir(const GameRun& run) const {
        return run.dataDir.empty() ? Folder() / (run.name + "-data") : run.dataDir;
    }

    // The runs side by side in one display, each in a window of its own. False (with the
    // reason in SkipReason) when no display could be started in CI, where the test skips.
    bool Play(std::vector<GameRun>& runs) {
        std::string script;
        for (const GameRun& run : runs) script += Background(run);
        script += "wait";
        const RunResult display = RunCommand(
            fmt::format("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 {}x{}x24' sh -c \"{}\"",
                        WindowWidth, WindowHeight, script));
        if (display.output.find("xvfb-run: error") != std::string::npos && InCi()) {
            skipReason_ = display.output;
            return false;
        }
        EXPECT_EQ(display.exitCode, 0) << display.output;
        for (GameRun& run : runs) Collect(run);
        return true;
    }
    bool Play(GameRun& run) {
        std::vector<GameRun> runs{std::move(run)};
        const bool played = Play(runs);
        run = std::move(runs[0]);
        return played;
    }

    // The picture of the run's last frame, null (with a failure) when none came out.
    std::shared_ptr<engine::Texture> Picture(const GameRun& run) {
        EXPECT_NE(run.output.find(fmt::format("screenshot of frame {}", run.frames)),
                  std::string::npos)
            << run.name << ":\n"
            << run.output;
        return Picture(run.name + ".png");
    }
    // A picture the script asked for, by its file name in the folder.
    std::shared_ptr<engine::Texture> Picture(const std::string& file) {
        std::string error;
        std::shared_ptr<engine::Texture> image = engine::Texture::Load(File(file), error);
        EXPECT_NE(image, nullptr) << error;
        if (image) {
            EXPECT_EQ(image->width(), WindowWidth);
            EXPECT_EQ(image->height(), WindowHeight);
        }
        return image;
    }

    const std::string& SkipReason() const { return skipReason_; }

private:
    static std::string GameBinary() {
#ifdef MARLOWICK_GAME_BINARY
        return MARLOWICK_GAME_BINARY;
#else
        return {};
#endif
    }

    // The run's command line, started in the background; its status goes to <name>.status.
    // Quoted for the sh -c "..." it runs in.
    std::string Background(const GameRun& run) const {
        std::filesystem::create_directories(DataDir(run));
        std::string command =
            fmt::format("'{}' --frames {} --data-dir '{}' --assets '{}'", GameBinary(), run.frames,
                        DataDir(run).string(), run.assets.string());
        if (!run.scene.empty()) command += fmt::format(" --scene '{}'", run.scene);
        if (run.screenshot) command += fmt::format(" --screenshot '{}'", Of(run, ".png"));
        if (!run.script.Text().empty()) {
            std::ofstream(Of(run, ".script")) << run.script.Text();
            command += fmt::format(" --input-script '{}'", Of(run, ".script"));
        }
        if (!run.extra.empty()) command += " " + run.extra;
        return fmt::format("({} >'{}' 2>&1; echo \\$? >'{}') & ", command, Of(run, ".log"),
                           Of(run, ".status"));
    }

    void Collect(GameRun& run) const {
        std::ifstream log(Of(run, ".log"));
        run.output.assign(std::istreambuf_iterator<char>(log), {});
        std::ifstream status(Of(run, ".status"));
        if (!(status >> run.exitCode)) run.exitCode = -1;
        EXPECT_EQ(run.exitCode, 0) << run.name << ":\n" << run.output;
        if (run.expectNoErrors) {
            EXPECT_FALSE(LogsAnError(run.output)) << run.name << ":\n" << run.output;
        }
    }

    std::string Of(const GameRun& run, const char* extension) const {
        return (Folder() / (run.name + extension)).string();
    }

    TempDir folder_;
    std::string skipReason_;
};

} // namespace testsupport
