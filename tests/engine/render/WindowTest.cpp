/*
 * Opens a RenderModule window on a driver that shows nothing, pushes SDL events into the queue and
 * checks what Input and the World report after one frame. The checks follow Frame because that is
 * where queued events are taken in. The driver has to be chosen before the World is built, since
 * building it opens the window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The window backend on SDL's display-less driver (asked for by name): window events reach
// Input and the World.
TEST(Window, EventsFeedInputAndClosingQuits) {
    testing_support::TestWorld logs;  // a fresh run and log capture
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        Options options;
        options.headless = false;
        World world(options);
        auto* module = world.GetModule<RenderModule>();
        ASSERT_TRUE(module && module->HasWindow());
        EXPECT_EQ(Input::ScreenWidth(), RenderModule::WindowWidth);
        EXPECT_EQ(Input::ScreenHeight(), RenderModule::WindowHeight);

        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100, e.button.y = 20;
        SDL_PushEvent(&e);
        world.Frame(1.0f / 60);
        EXPECT_TRUE(Input::GetMouseButtonDown());
        // SDL counts y down from the top, so 20 turns into the window height minus 20: 720 - 20 =
        // 700.
        EXPECT_EQ(Input::MousePosition(), Vec2(100, 700));  // origin bottom-left

        e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = 800, e.window.data2 = 600;
        SDL_PushEvent(&e);
        world.Frame(1.0f / 60);
        EXPECT_EQ(Input::ScreenWidth(), 800);
        EXPECT_EQ(Input::ScreenHeight(), 600);

        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_c;
        SDL_PushEvent(&e);
        world.Frame(1.0f / 60);
        EXPECT_TRUE(Input::GetKeyDown("c"));  // key names in lower case

        EXPECT_FALSE(world.QuitRequested());
        e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        world.Frame(1.0f / 60);
        EXPECT_TRUE(world.QuitRequested());
    }
    ::unsetenv("SDL_VIDEODRIVER");
    // Input's screen size outlives the World, and the resize above left it at 800x600, so later
    // tests get the usual size back.
    Input::SetScreenSize(1920, 1080);
}

}  // namespace
