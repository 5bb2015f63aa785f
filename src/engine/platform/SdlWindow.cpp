/*
 * Bridges SDL and the engine: it opens a window with an OpenGL ES 3.0 context, turns SDL's events
 * into the engine's own input, and shows frames. PollEvents drains SDL's queue; pointer events end
 * in PointerInput, keys and pads in KeyInput, and changes of foreground in the app or, without
 * one, the scene. Present then has the surface draw the scene at the current drawable size and
 * swaps buffers. Construction may stop half way and leave the reason in error_, so the other
 * methods check the handles they need or rely on PollEvents having done so.
 */
#include "engine/platform/SdlWindow.h"

#include <algorithm>

#include <SDL.h>
#include <glm/geometric.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/CanvasScaler.h"
#include "engine/platform/KeyInput.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/WindowSurface.h"

namespace engine {

// Each early return leaves context_ null, which is what ok() tests. The steps build on each other:
// video before window, window before context, context before swap interval.
SdlWindow::SdlWindow(const WindowOptions& options) {
    // Touches are handled as touches; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // The error text is read at once, since a later SDL call may replace it.
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // A game controller is a comfort, not a need: the game plays on without one.
    hasControllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!hasControllers_) Log::Info("no game controllers: ", SDL_GetError());
    // Takes the present count as the starting point, so that F11 presses counted before this
    // window existed do not toggle full screen at the first poll.
    seenFullScreenPresses_ = KeyInput::Presses(Key::F11);
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable may hold more pixels than the window has units;
    // HandlePointer scales for that.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#ifndef __EMSCRIPTEN__
    // A page sizes its canvas itself (the page's script follows the canvas's size on the page).
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
#endif
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A portrait window taller than a laptop's screen would open with its bottom cut off.
    glm::ivec2 size{options.width, options.height};
    // The usable bounds leave out task bars and docks. When SDL cannot tell them, the requested
    // size stands.
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = FitWindow(size, {usable.w, usable.h});
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, flags);
    if (!window_) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
        return;
    }
    // The swap interval belongs to the current context, so the context is made current first.
    SDL_GL_MakeCurrent(window_, context_);
    ApplySwapInterval();
}

// Takes things down in the reverse of their making: pads before their subsystem, the context
// before its window, both before video. The checks cover a constructor that returned early.
SdlWindow::~SdlWindow() {
    for (SDL_GameController* pad : controllers_) SDL_GameControllerClose(pad);
    if (hasControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Size in SDL's window units, the ones mouse positions come in; 0 by 0 without a window.
glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Size in real pixels, the ones frames are drawn in; it can differ from windowSize().
glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
    // SDL gives the window's size at its making; the page's script sizes the canvas to the page since.
    if (window_) emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
#endif
    return {w, h};
}

// Each case fills in the phase and a position in window units; the shared tail turns that position
// into canvas pixels and pushes the event. An event that is not for the pointer returns before the
// push.
void SdlWindow::HandlePointer(const SDL_Event& event) {
    const glm::ivec2 size = windowSize();
    PointerEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            out.phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
            // Remembered so that motion counts as a drag between press and release of the left
            // button.
            mouseDown_ = out.phase == PointerPhase::Down;
            out.window = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            break;
        case SDL_MOUSEMOTION:
            // Hovering is not a drag.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            out.phase = PointerPhase::Move;
            out.window = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            break;
        case SDL_MOUSEWHEEL: {
            // A purely sideways turn has y at 0 and is dropped.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return;
            int x = 0, y = 0;
            // The place of the scroll is taken from the mouse's last known position, not from the
            // wheel event.
            SDL_GetMouseState(&x, &y);
            out.phase = PointerPhase::Scroll;
            out.window = {static_cast<float>(x), static_cast<float>(y)};
            // With a flipped ("natural") wheel SDL reports the opposite sign; turning it back
            // keeps positive as away from the user. A flipped y of -1 becomes 1.
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            out.scroll = static_cast<float>(notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                        : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                     : PointerPhase::Move;
            // The shift by one keeps finger 0 apart from the mouse, which has id 0.
            out.pointerId = static_cast<long>(event.tfinger.fingerId) + 1;
            // SDL gives finger positions as fractions of the window: 0.5 across a window 720 wide
            // is 360.
            out.window = {event.tfinger.x * static_cast<float>(size.x),
                          event.tfinger.y * static_cast<float>(size.y)};
            break;
        default:
            return;
    }
    // Window units to drawable pixels, where the canvas is laid out: a browser's canvas may hold another
    // shape than SDL's window size, while SDL scales its pointer positions to that size.
    const glm::ivec2 drawable = drawableSize();
    const glm::ivec4 box = SafeViewport(drawable);
    // A 720x1280 window with a 1440x2560 drawable gives a scale of 2, so window point (360, 640)
    // becomes drawable point (720, 1280). A size of 0 falls back to 1 instead of dividing by zero.
    const glm::vec2 scale =
        size.x > 0 && size.y > 0 ? glm::vec2(drawable) / glm::vec2(size) : glm::vec2(1.0f);
    out.canvas = SurfaceToCanvas(out.window * scale, box, ScaledCanvas({box.z, box.w}));
    PointerInput::Push(out);
}

namespace {

// Key::Count stands for "no key of ours", and callers must test for it before passing the result
// on. Several scancodes may share a key: the back button acts as Escape, the keypad's Enter as
// Enter.
Key KeyOfScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        // By place on the keyboard, so that ZQSD on a French layout steers as WASD does.
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_F11:
            return Key::F11;
        default:
            return Key::Count;
    }
}

// Pad buttons become the same keys the keyboard gives, so the game needs no separate handling for
// them; Key::Count again means unmapped.
Key KeyOfPadButton(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Enter;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        default:
            return Key::Count;
    }
}

}  // namespace

glm::vec2 SdlWindow::StickAxes(int16_t x, int16_t y) {
    // Up is negative on the controller and positive on the stick; a worn stick rests a little off centre.
    glm::vec2 axes{static_cast<float>(x) / 32767.f, -static_cast<float>(y) / 32767.f};
    const float length = glm::length(axes);
    if (length < kStickDeadZone) return glm::vec2(0.f);
    // Starts from 0 at the edge of the dead zone, so there is no jump there. Half a push to the
    // right (x 16384) has length 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375. A corner push may be
    // longer than 1 and is cut to 1, so diagonals are no faster.
    const float reach = std::min(1.f, (length - kStickDeadZone) / (1.f - kStickDeadZone));
    // The division is sound because a length below the dead zone, 0 included, has already
    // returned.
    return axes / length * reach;
}

void SdlWindow::HandleController(const SDL_Event& event) {
    switch (event.type) {
        // SDL also sends this for pads plugged in before the start, so the constructor need not
        // look for them. Here `which` is a device index; in the removal event it is an instance
        // id, hence the different look-up below.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                controllers_.push_back(pad);
                Log::Info("game controller: ", SDL_GameControllerName(pad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != event.cdevice.which)
                    continue;
                SDL_GameControllerClose(*it);
                controllers_.erase(it);
                // Centres the stick, or the last push of the unplugged pad would go on steering.
                stick_ = {0, 0};
                KeyInput::SetStick(glm::vec2(0.f));
                // The erase made the iterator invalid, so the loop must end here.
                break;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // An axis event carries one axis, so stick_ keeps the other one's last value and both
            // go out together. Axes other than the left stick's leave it untouched.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick_.x = event.caxis.value;
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick_.y = event.caxis.value;
            else
                break;
            KeyInput::SetStick(StickAxes(static_cast<int16_t>(stick_.x), static_cast<int16_t>(stick_.y)));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const Key key = KeyOfPadButton(event.cbutton.button); key != Key::Count)
                KeyInput::Set(key, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

void SdlWindow::ToggleFullScreen() {
#ifdef __EMSCRIPTEN__
    // The browser's own full screen, for the canvas.
    if (SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Info("full screen not available: ", SDL_GetError());
#else
    // A borderless window over the whole display: full screen under any window manager, and under none (a
    // request to the window manager goes unanswered where there is none).
    if (!fullScreen_) {
        SDL_Rect display;
        // SDL gives a negative index when it cannot tell the display; the first display is taken
        // then.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
            Log::Info("full screen not available: ", SDL_GetError());
            return;
        }
        // Place and size are noted before the window is changed, as the way back restores them.
        SDL_GetWindowPosition(window_, &windowedAt_.x, &windowedAt_.y);
        SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
        SDL_SetWindowPosition(window_, windowedAt_.x, windowedAt_.y);
    }
    // Reached after a change in either direction; the early return above leaves the flag as it
    // was.
    fullScreen_ = !fullScreen_;
#endif
}

bool SdlWindow::fullScreen() const {
#ifdef __EMSCRIPTEN__
    // SDL is asked here, since the user can leave the browser's full screen without going through
    // ToggleFullScreen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
#else
    // The borderless window is an ordinary one to SDL and carries no full-screen flag, so the
    // state is kept by hand.
    return fullScreen_;
#endif
}

// Reports changes, not states: a window minimised and then hidden gives -1 and, once the caller
// has noted it, 0.
int SdlWindow::ForegroundChange(uint8_t windowEvent, bool inBackground) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            return inBackground ? 0 : -1;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        // Being asked to redraw means the window can be seen again. While the game is in the
        // foreground this gives 0.
        case SDL_WINDOWEVENT_EXPOSED:
            return inBackground ? 1 : 0;
        default:
            return 0;
    }
}

// Empties the whole queue even after a quit request, then handles F11. False means the loop should
// end: SDL asked to quit or there is no window.
bool SdlWindow::PollEvents(Scene& scene) {
    if (!window_) return false;
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (const int change = ForegroundChange(event.window.event, inBackground_); change != 0) {
                    inBackground_ = change < 0;
                    if (app_)
                        app_->SetFocus(!inBackground_);
                    else
                        scene.SendApplicationFocus(!inBackground_);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND: {
                const bool focused = event.type == SDL_APP_DIDENTERFOREGROUND;
                // Noted here too, so that a minimise event following this one is not reported a
                // second time.
                inBackground_ = !focused;
                if (app_)
                    app_->SetFocus(focused);
                else
                    scene.SendApplicationFocus(focused);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const Key key = KeyOfScancode(event.key.keysym.scancode); key != Key::Count)
                    KeyInput::Set(key, event.type == SDL_KEYDOWN);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                HandleController(event);
                break;
            default:
                // HandlePointer drops the types it does not know, so everything left over may go
                // to it.
                HandlePointer(event);
        }
    }
    // A press from the keyboard or from a script, seen once.
    if (const uint32_t presses = KeyInput::Presses(Key::F11); presses != seenFullScreenPresses_) {
        // Stored before the toggle, so a display that refuses full screen is not asked again at
        // each poll.
        seenFullScreenPresses_ = presses;
        ToggleFullScreen();
    }
    return open;
}

// The game asks for vsync through Time::vSyncCount (0: off, the loop paces itself).
void SdlWindow::ApplySwapInterval() {
    // The wanted value is kept even if the driver refuses it; otherwise Present would see a
    // difference and try, and log, again in each frame.
    swapInterval_ = Time::vSyncCount;
    if (SDL_GL_SetSwapInterval(swapInterval_) != 0)
        Log::Info("swap interval ", swapInterval_, " not available: ", SDL_GetError());
}

void SdlWindow::Present(Scene& scene) {
    if (!context_) return;
    // Kept without owning it, for SaveScreenshot when no app is set.
    lastScene_ = &scene;
    if (Time::vSyncCount != swapInterval_) ApplySwapInterval();
    // The size is asked for anew in each frame, so a resized window needs no event of its own.
    if (surface_) surface_->DrawFrame(scene, drawableSize());
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindow::SaveScreenshot(const std::string& path) {
    // The app's scene is the live one even right after a reload replaced the last presented one.
    Scene* scene = app_ ? &app_->scene() : lastScene_;
    if (!context_ || !surface_ || !scene) {
        Log::Error("no frame to save as ", path);
        return false;
    }
    // Drawn afresh because the back buffer's contents are undefined after a swap; the frame is
    // saved before any further swap.
    surface_->DrawFrame(*scene, drawableSize());
    return surface_->SaveFrame(path);
}

}  // namespace engine
