// tests/game/Scenes/StoreWindowFixture.h
// Runs the game binary in a virtual X display on a data folder of the test's own and loads
// the screenshot it writes; with the pixel helpers the window tests share. Saves to start
// from are written by the shipped store scene itself, headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Texture.h"
#include "game/Data/DataManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "support/RunCommand.h"
#include "tests/game/Scenes/StoreSceneFixture.h"

namespace storewindow {

using engine::Color32;
using engine::Texture;

constexpr int Width = 1280;
constexpr int Height = 720;
// About two seconds at the store's 60 frames a second: the fader's opening second is over.
constexpr int Frames = 150;

// The game's log lines for errors start with "error:".
inline bool LogsAnError(const std::string& output) {
    return output.starts_with("error:") || output.find("\nerror:") != std::string::npos;
}

inline bool Near(Color32 p, Color32 target, int tolerance) {
    return std::abs(p.r - target.r) <= tolerance && std::abs(p.g - target.g) <= tolerance &&
           std::abs(p.b - target.b) <= tolerance;
}

inline std::size_t CountNear(const Texture& image, Color32 target, int tolerance) {
    std::size_t n = 0;
    for (const Color32& p : image.pixels()) n += Near(p, target, tolerance) ? 1 : 0;
    return n;
}

// The pixel at (x, y) counted from the top left, as the picture is seen.
inline Color32 PixelFromTop(const Texture& image, int x, int y) {
    return image.GetPixel(x, image.height() - 1 - y);
}

// Within the rows top..bottom (from the top of the picture) and columns left..right.
inline std::size_t CountNearIn(const Texture& image, int left, int top, int right, int bottom,
                               Color32 target, int tolerance) {
    std::size_t n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += Near(PixelFromTop(image, x, y), target, tolerance);
    return n;
}

class StoreWindowTest : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        fmt::format("marlowick-store-shot-{}-{}", ::getpid(),
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(folder); }
    // A failed picture is kept for a look.
    void TearDown() override {
        if (HasFailure())
            std::printf("the screenshots are kept in %s\n", folder.string().c_str());
        else
            std::filesystem::remove_all(folder);
    }

    // The store scene's own save in `dataDir`, its clock at hour:minute, after `change`.
    static void
    SaveStoreAt(const std::filesystem::path& dataDir, int hour, int minute,
                const std::function<void(Veltrane::Marlowick::DataManager&)>& change = {}) {
        scenetest::StoreSceneFixture scene(dataDir);
        ASSERT_TRUE(scene.LoadStore());
        scene.harness.Step(10);
        auto& data = Veltrane::Marlowick::DataManager::Instance();
        if (change) change(data);
        Veltrane::Marlowick::TimeManager::Instance().SetTime(hour, minute);
        data.SaveGameData();
        ASSERT_TRUE(std::filesystem::exists(dataDir / "GameData.dat"));
    }

    // One run of the game: its data folder, the picture's name, the frames and more of the
    // command line.
    struct Shot {
        std::filesystem::path dataDir;
        std::string name;
        int frames = Frames;
        std::string extra;
        std::string output; // what the run printed, once it ran
    };

    // Runs the game on the data folder and loads its last frame; null (with the test
    // skipped or failed) when no picture came out. `extra` is more of the command line.
    std::shared_ptr<Texture> Shoot(const std::filesystem::path& dataDir, const std::string& name,
                                   int frames = Frames, const std::string& extra = "") {
        std::vector<Shot> shots{{dataDir, name, frames, extra, {}}};
        auto images = ShootAll(shots);
        output_ = shots[0].output;
        return images.empty() ? nullptr : images[0];
    }

    // The runs side by side in one virtual display, each in a window of its own; the
    // pictures in the order of `shots`, empty when the display could not be had.
    std::vector<std::shared_ptr<Texture>> ShootAll(std::vector<Shot>& shots) {
        using testsupport::InCi;
        if (!testsupport::OnPath("xvfb-run") || !testsupport::OnPath("Xvfb")) {
            if (InCi()) {
                skipped_ = true;
                skipReason_ = "(xvfb-run or Xvfb is not installed)";
                return {};
            }
            ADD_FAILURE() << "xvfb-run and Xvfb are needed (scripts/setup installs them)";
            return {};
        }
        std::string script;
        for (std::size_t i = 0; i < shots.size(); ++i)
            script += fmt::format(
                "'{}' --scene Store --screenshot '{}' --frames {} --data-dir '{}' --assets '{}' {} "
                ">'{}' 2>&1 "
                "& p{}=$!; ",
                MARLOWICK_GAME_BINARY, (folder / (shots[i].name + ".png")).string(),
                shots[i].frames, shots[i].dataDir.string(),
                engine::AssetDatabase::DefaultRoot().string(), shots[i].extra, LogOf(shots[i]), i);
        script += "s=0; ";
        for (std::size_t i = 0; i < shots.size(); ++i)
            script += fmt::format("wait $p{} || s=1; ", i);
        script += "exit $s";
        const testsupport::RunResult run = testsupport::RunCommand(
            fmt::format("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 {}x{}x24' sh -c \"{}\"",
                        Width, Height, script));
        if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos &&
            InCi()) {
            skipped_ = true;
            skipReason_ = run.output;
            return {};
        }
        std::vector<std::shared_ptr<Texture>> images;
        for (Shot& shot : shots) {
            std::ifstream log(LogOf(shot));
            shot.output.assign(std::istreambuf_iterator<char>(log), {});
            images.push_back(LoadShot(shot));
        }
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return images;
    }

    // The last run's output.
    const std::string& Output() const { return output_; }

    bool skipped_ = false;
    std::string skipReason_;

private:
    std::string LogOf(const Shot& shot) const { return (folder / (shot.name + ".log")).string(); }

    std::shared_ptr<Texture> LoadShot(const Shot& shot) {
        EXPECT_NE(shot.output.find(fmt::format("screenshot of frame {}", shot.frames)),
                  std::string::npos)
            << shot.name << ":\n"
            << shot.output;
        EXPECT_FALSE(LogsAnError(shot.output)) << shot.name << ":\n" << shot.output;
        std::string error;
        std::shared_ptr<Texture> image = Texture::Load(folder / (shot.name + ".png"), error);
        EXPECT_NE(image, nullptr) << error;
        if (image) {
            EXPECT_EQ(image->width(), Width);
            EXPECT_EQ(image->height(), Height);
        }
        return image;
    }

    std::string output_;
};

} // namespace storewindow
