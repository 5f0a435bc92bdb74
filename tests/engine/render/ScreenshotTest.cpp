// Starts the game in a virtual X display on a small scene of its own (assets/ next to this
// file) and checks the pixels of the screenshot it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/render/Texture.h"
#include "support/GameWindow.h"
#include "support/Pixels.h"
#include "support/RunCommand.h"

using namespace engine;

namespace {

using testsupport::CountNear;
using testsupport::GameRun;
using testsupport::RunCommand;
using testsupport::RunResult;

class Screenshot : public testsupport::WindowTest {};

TEST_F(Screenshot, SmallSceneShowsSkyCubeFloorOutlineAndSign) {
    // The tests run from the source tree; the scene is the asset folder's first.
    GameRun run{.name = "frame",
                .scene = "",
                .frames = 20,
                .assets = std::filesystem::absolute("tests/engine/render/assets"),
                // The small scene has no ad settings, which the run reports as errors.
                .expectNoErrors = false};
    if (!Play(run)) GTEST_SKIP() << "the virtual display did not start:\n" << SkipReason();
    const std::shared_ptr<Texture> image = Picture(run);
    ASSERT_NE(image, nullptr);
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
}

#ifdef MARLOWICK_GAME_BINARY
TEST_F(Screenshot, HeadlessRunRefusesScreenshotsClearly) {
    const RunResult run = RunCommand(
        fmt::format("'{}' --headless --screenshot '{}' --data-dir '{}'", MARLOWICK_GAME_BINARY,
                    File("x.png").string(), File("data").string()));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("screenshots need a window"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(File("x.png")));
}
#endif

} // namespace
