// Starts the game in a virtual X display on a small scene of its own (assets/ next to this
// file) and checks the pixels of the screenshot it writes.
#include <gtest/gtest.h>

#include "support/RunCommand.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/render/Texture.h"

using namespace engine;

namespace {

using testsupport::InCi;
using testsupport::OnPath;
using testsupport::RunCommand;
using testsupport::RunResult;

int Channel(Color32 c, int i) {
    return i == 0 ? c.r : i == 1 ? c.g : c.b;
}

std::size_t CountNear(const Texture& image, Color32 target, int tolerance) {
    std::size_t n = 0;
    for (const Color32& p : image.pixels()) {
        bool near = true;
        for (int i = 0; i < 3; ++i)
            near = near && std::abs(Channel(p, i) - Channel(target, i)) <= tolerance;
        n += near ? 1 : 0;
    }
    return n;
}

class Screenshot : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("marlowick-shot-{}", ::getpid());
    // The tests run from the source tree.
    std::filesystem::path scene = std::filesystem::absolute("tests/engine/render/assets");
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(Screenshot, SmallSceneShowsSkyCubeFloorOutlineAndSign) {
#ifndef MARLOWICK_GAME_BINARY
    FAIL() << "MARLOWICK_GAME_BINARY is not defined; see tests/engine/render/screenshot.cmake";
#else
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) {
        if (InCi())
            GTEST_SKIP() << "no virtual display: xvfb-run or Xvfb is not installed (scripts/setup)";
        FAIL() << "xvfb-run and Xvfb are needed (scripts/setup installs them)";
    }
    const std::filesystem::path shot = folder / "frame.png";
    const RunResult run =
        RunCommand(fmt::format("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' '{}' "
                               "--screenshot '{}' --frames 20 "
                               "--data-dir '{}' --assets '{}'",
                               MARLOWICK_GAME_BINARY, shot.string(), (folder / "data").string(),
                               scene.string()));
    if (run.exitCode != 0 && run.output.find("xvfb-run: error") != std::string::npos && InCi())
        GTEST_SKIP() << "the virtual display did not start:\n" << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::string error;
    std::shared_ptr<Texture> image = Texture::Load(shot, error);
    ASSERT_NE(image, nullptr) << error;
    ASSERT_EQ(image->width(), 1280);
    ASSERT_EQ(image->height(), 720);
    // Texture rows run bottom-up: y = height - 1 is the top of the picture.
    const Color32 top = image->GetPixel(640, 715);
    const Color32 topLeft = image->GetPixel(20, 715);
    const Color32 centre = image->GetPixel(640, 360);
    const Color32 floor = image->GetPixel(640, 30);

    EXPECT_GT(top.b, 200) << "sky at the top";
    EXPECT_GT(top.b, top.r + 60);
    EXPECT_GE(top.g, top.r);
    // The gradient is level: the same height in the picture, the same colour.
    EXPECT_LE(std::abs(int(top.b) - int(topLeft.b)), 12);
    EXPECT_GT(centre.r, 120) << "the red cube in the middle";
    EXPECT_GT(centre.r, 2 * centre.g);
    EXPECT_GT(centre.r, 2 * centre.b);
    EXPECT_LT(std::abs(int(floor.r) - int(floor.g)), 25) << "the grey floor at the bottom";
    EXPECT_LT(std::abs(int(floor.g) - int(floor.b)), 25);
    EXPECT_GT(floor.r, 40);
    // The blue cube's outline is flat cyan, the sign's word flat gold.
    EXPECT_GT(CountNear(*image, {0, 255, 255, 255}, 2), 200u) << "outline";
    EXPECT_GT(CountNear(*image, {255, 210, 74, 255}, 12), 200u) << "sign text";
    EXPECT_NE(run.output.find("screenshot of frame 20"), std::string::npos) << run.output;
#endif
}

TEST_F(Screenshot, HeadlessRunRefusesScreenshotsClearly) {
#ifdef MARLOWICK_GAME_BINARY
    const RunResult run = RunCommand(
        fmt::format("'{}' --headless --screenshot '{}' --data-dir '{}'", MARLOWICK_GAME_BINARY,
                    (folder / "x.png").string(), (folder / "data").string()));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("screenshots need a window"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "x.png"));
#endif
}

} // namespace
