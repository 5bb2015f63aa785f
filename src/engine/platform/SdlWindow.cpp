#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/CanvasScaler.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/WindowSurface.h"

namespace engine {

SdlWindow::SdlWindow(const WindowOptions& options) {
    // Touches are handled as touches; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#ifndef __EMSCRIPTEN__
    // A page sizes its canvas itself (the page's script follows the canvas's size on the page).
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
#endif
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A portrait window taller than a laptop's screen would open with its bottom cut off.
    glm::ivec2 size{options.width, options.height};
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
    SDL_GL_MakeCurrent(window_, context_);
    ApplySwapInterval();
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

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

void SdlWindow::HandlePointer(const SDL_Event& event) {
    const glm::ivec2 size = windowSize();
    PointerEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            out.phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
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
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            out.phase = PointerPhase::Scroll;
            out.window = {static_cast<float>(x), static_cast<float>(y)};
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
            out.pointerId = static_cast<long>(event.tfinger.fingerId) + 1;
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
    const glm::vec2 scale =
        size.x > 0 && size.y > 0 ? glm::vec2(drawable) / glm::vec2(size) : glm::vec2(1.0f);
    out.canvas = SurfaceToCanvas(out.window * scale, box, ScaledCanvas({box.z, box.w}));
    PointerInput::Push(out);
}

int SdlWindow::ForegroundChange(uint8_t windowEvent, bool inBackground) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            return inBackground ? 0 : -1;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
            return inBackground ? 1 : 0;
        default:
            return 0;
    }
}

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
                inBackground_ = !focused;
                if (app_)
                    app_->SetFocus(focused);
                else
                    scene.SendApplicationFocus(focused);
                break;
            }
            default:
                HandlePointer(event);
        }
    }
    return open;
}

// The game asks for vsync through Time::vSyncCount (0: off, the loop paces itself).
void SdlWindow::ApplySwapInterval() {
    swapInterval_ = Time::vSyncCount;
    if (SDL_GL_SetSwapInterval(swapInterval_) != 0)
        Log::Info("swap interval ", swapInterval_, " not available: ", SDL_GetError());
}

void SdlWindow::Present(Scene& scene) {
    if (!context_) return;
    lastScene_ = &scene;
    if (Time::vSyncCount != swapInterval_) ApplySwapInterval();
    if (surface_) surface_->DrawFrame(scene, drawableSize());
    SDL_GL_SwapWindow(window_);
}

bool SdlWindow::SaveScreenshot(const std::string& path) {
    // The app's scene is the live one even right after a reload replaced the last presented one.
    Scene* scene = app_ ? &app_->scene() : lastScene_;
    if (!context_ || !surface_ || !scene) {
        Log::Error("no frame to save as ", path);
        return false;
    }
    surface_->DrawFrame(*scene, drawableSize());
    return surface_->SaveFrame(path);
}

}  // namespace engine
