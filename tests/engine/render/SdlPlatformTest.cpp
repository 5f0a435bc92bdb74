/*
 * Checks two pieces of the SDL layer without opening a window. PauseTracker folds focus and
 * minimise notices into one paused state, and TranslateSdlEvent turns a hand-built SDL_Event into
 * an InputEvent. The translator is given the window's width and height on each call, because it
 * flips y and scales touches by them. Its return value tells whether the event was input at all.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/SdlPlatform.h"

using namespace engine;

namespace {

TEST(PauseTracker, PausesWhileMinimisedOrUnfocusedAndReportsOnlyChanges) {
    // One tracker lives through all the calls, so their order matters: a result holds the new
    // paused state when it changed and nullopt when it did not.
    PauseTracker t;
    EXPECT_EQ(t.Focused(true), std::nullopt);
    EXPECT_EQ(t.Minimized(true), std::optional<bool>(true));
    EXPECT_EQ(t.Focused(false), std::nullopt) << "already paused";
    EXPECT_EQ(t.Minimized(false), std::nullopt) << "still unfocused";
    EXPECT_EQ(t.Focused(true), std::optional<bool>(false));
    EXPECT_EQ(t.Minimized(false), std::nullopt);
    EXPECT_FALSE(t.paused());
}

TEST(TranslateSdlEvent, KeysComeByTheirSdlNamesWithRepeats) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    e.key.repeat = 1;
    InputEvent out;
    ASSERT_TRUE(TranslateSdlEvent(e, 1280, 720, out));
    EXPECT_EQ(out.type, InputEvent::Type::KeyDown);
    EXPECT_EQ(out.key, KeyCode::W);
    EXPECT_TRUE(out.repeat);
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_BACKQUOTE;
    ASSERT_TRUE(TranslateSdlEvent(e, 1280, 720, out));
    EXPECT_EQ(out.key, KeyCode::BackQuote);
    e.key.keysym.sym = SDLK_F1;
    ASSERT_TRUE(TranslateSdlEvent(e, 1280, 720, out));
    EXPECT_EQ(out.key, KeyCode::F1);
}

TEST(TranslateSdlEvent, PointerAndTouchComeInBottomUpPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 20;
    InputEvent out;
    ASSERT_TRUE(TranslateSdlEvent(e, 1280, 720, out));
    EXPECT_EQ(out.type, InputEvent::Type::MouseButtonDown);
    EXPECT_EQ(out.button, MouseButton::Right);
    // Height minus y: 720 - 20 = 700.
    EXPECT_TRUE(out.position == Vector2(100, 700));

    // SDL_Event is a union, so without clearing it the button fields written above would show
    // through the motion fields.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 710;
    e.motion.xrel = 3;
    e.motion.yrel = 4; // SDL's y grows downwards
    ASSERT_TRUE(TranslateSdlEvent(e, 1280, 720, out));
    EXPECT_TRUE(out.position == Vector2(10, 10));
    EXPECT_TRUE(out.delta == Vector2(3, -4));

    e = {};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    e.tfinger.dx = 0.1f;
    e.tfinger.dy = 0.1f;
    ASSERT_TRUE(TranslateSdlEvent(e, 1000, 800, out));
    EXPECT_EQ(out.type, InputEvent::Type::TouchMove);
    EXPECT_EQ(out.finger, 7);
    // SDL gives touches as fractions of the window: 0.5 * 1000 = 500, and 800 - 0.25 * 800 = 600.
    EXPECT_TRUE(out.position == Vector2(500, 600));
    EXPECT_TRUE(out.delta == Vector2(100, -80));
}

TEST(TranslateSdlEvent, WindowEventsAreNotInput) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    InputEvent out;
    EXPECT_FALSE(TranslateSdlEvent(e, 1280, 720, out));
}

} // namespace
