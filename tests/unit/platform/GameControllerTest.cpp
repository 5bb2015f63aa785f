#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/platform/KeyInput.h"
#include "engine/platform/SdlWindow.h"

namespace {

using engine::Key;
using engine::KeyInput;

using GameControllerTest = FreshStart;

// The left stick past its dead zone reaches the full circle, up positive; inside it reads as still.
TEST_F(GameControllerTest, TheLeftStickGivesAxesWithinTheUnitCircleUpPositive) {
    const struct {
        int16_t x, y;
        float ax, ay;
    } cases[] = {
        {0, 0, 0.f, 0.f},
        {3000, -3000, 0.f, 0.f},
        {32767, 0, 1.f, 0.f},
        {0, -32768, 0.f, 1.f},
        {0, 32767, 0.f, -1.f},
        {-23170, -23170, -0.7071f, 0.7071f},
        {32767, 32767, 0.7071f, -0.7071f},
        {19661, 0, 0.5f, 0.f},
    };
    for (const auto& c : cases) {
        const glm::vec2 axes = engine::SdlWindow::StickAxes(c.x, c.y);
        EXPECT_NEAR(axes.x, c.ax, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(axes.y, c.ay, 0.01f) << c.x << "," << c.y;
    }
}

// A controller plugged into SDL (a virtual one here) is opened by the window: its left stick and its A and B
// buttons reach the game as the stick and as Enter and Esc.
TEST_F(GameControllerTest, AVirtualControllersStickAndButtonsReachTheGame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // A hidden window has no keyboard focus, and SDL keeps a controller's events from an unfocused game.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    engine::SdlWindow window({.hidden = true});
    ASSERT_TRUE(window.ok()) << window.error();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    engine::Scene scene;
    const auto poll = [&] {
        for (int i = 0; i < 3; ++i) window.PollEvents(scene);
    };
    poll();

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -23170);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -23170);
    poll();
    EXPECT_NEAR(KeyInput::Stick().x, -0.707f, 0.01f);
    EXPECT_NEAR(KeyInput::Stick().y, 0.707f, 0.01f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    poll();
    EXPECT_EQ(KeyInput::Stick(), glm::vec2(0.f));

    for (const auto& [button, key] :
         {std::pair{SDL_CONTROLLER_BUTTON_A, Key::Enter}, {SDL_CONTROLLER_BUTTON_B, Key::Escape}}) {
        const uint32_t before = KeyInput::Presses(key);
        SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
        poll();
        EXPECT_TRUE(KeyInput::IsDown(key));
        SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
        poll();
        EXPECT_FALSE(KeyInput::IsDown(key));
        EXPECT_EQ(KeyInput::Presses(key), before + 1);
    }

    // Unplugged with the stick held, it lets go.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    poll();
    EXPECT_EQ(KeyInput::Stick(), glm::vec2(1.f, 0.f));
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    poll();
    EXPECT_EQ(KeyInput::Stick(), glm::vec2(0.f));
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
