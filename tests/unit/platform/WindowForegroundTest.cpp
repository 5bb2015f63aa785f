#include <SDL.h>
#include <gtest/gtest.h>

#include "FreshStart.h"
#include "engine/platform/SdlWindow.h"

namespace {

using WindowForegroundTest = FreshStart;

// On a desktop a hidden or minimised window leaves the foreground and showing it again comes back; losing or
// gaining the keyboard focus changes nothing, and a repeated change is not told twice.
TEST_F(WindowForegroundTest, OnlyAHiddenOrMinimisedWindowLeavesTheForeground) {
    const struct {
        uint8_t event;
        bool inBackground;
        int change;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, 0}, {SDL_WINDOWEVENT_FOCUS_GAINED, false, 0},
        {SDL_WINDOWEVENT_FOCUS_LOST, true, 0},  {SDL_WINDOWEVENT_FOCUS_GAINED, true, 0},
        {SDL_WINDOWEVENT_MINIMIZED, false, -1}, {SDL_WINDOWEVENT_HIDDEN, false, -1},
        {SDL_WINDOWEVENT_MINIMIZED, true, 0},   {SDL_WINDOWEVENT_HIDDEN, true, 0},
        {SDL_WINDOWEVENT_RESTORED, true, 1},    {SDL_WINDOWEVENT_SHOWN, true, 1},
        {SDL_WINDOWEVENT_RESTORED, false, 0},   {SDL_WINDOWEVENT_SHOWN, false, 0},
        {SDL_WINDOWEVENT_RESIZED, false, 0},    {SDL_WINDOWEVENT_LEAVE, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::SdlWindow::ForegroundChange(c.event, c.inBackground), c.change)
            << int(c.event) << (c.inBackground ? " in the background" : " in the foreground");
}

}  // namespace
