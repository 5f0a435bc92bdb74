/*
 * Checks that the scene's manager is found through its class while it exists: TryInstance gives
 * null without one, whereas Instance ends the process with a message naming the type.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "game/GameTypes.h"
#include "game/Store/PC.h"

using namespace Veltrane::Marlowick;

namespace {

void RegisterTypes() {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
}

TEST(SceneSingleton, FollowsTheManagerOfTheScene) {
    RegisterTypes();
    engine::TestHarness h;
    EXPECT_EQ(PC::TryInstance(), nullptr);
    PC* computer = h.world.CreateObject("Computer")->AddComponent<PC>();
    EXPECT_EQ(PC::TryInstance(), computer);
    EXPECT_EQ(&PC::Instance(), computer);
    engine::Destroy(&computer->gameObject());
    // The destroyed object is looked up only after a step, which lets the destruction complete.
    h.Step();
    EXPECT_EQ(PC::TryInstance(), nullptr) << "a destroyed manager is not handed out";
}

TEST(SceneSingletonDeathTest, AMissingManagerEndsTheRunNamingIt) {
    RegisterTypes();
    // This style runs the statement in a freshly started copy of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(PC::Instance().SkipLoop = true, "PC is needed but the scene has none");
}

} // namespace
