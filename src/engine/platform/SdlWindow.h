#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/FrameBackend.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class App;
class WindowSurface;

struct WindowOptions {
    std::string title = "Grumbo";
    int width = 720;
    int height = 1280;
    bool resizable = true;
    bool hidden = false;
};

/// The desktop window: SDL2 with an OpenGL ES 3.0 context. Mouse and touch become pointer events in canvas
/// coordinates (the canvas scaled to fill the window's safe area); focus changes reach the app; each frame is
/// drawn by the surface and shown without vsync (the loop paces itself). Keys and game controllers go to
/// KeyInput; F11 toggles full screen (a borderless window over the display; the browser's full screen on a
/// page).
class SdlWindow : public FrameBackend {
  public:
    explicit SdlWindow(const WindowOptions& options = {});
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// False when SDL, the window or the GL context could not be made; error() says why.
    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

    void SetSurface(WindowSurface* surface) { surface_ = surface; }
    /// Focus changes go to the app (which forwards them to its current scene) when one is set.
    void SetApp(App* app) { app_ = app; }

    bool PollEvents(Scene& scene) override;
    void Present(Scene& scene) override;

    /// The window's title (a browser page's title).
    void SetTitle(const std::string& title);

    /// Draws the last presented scene again and saves it as a PNG.
    bool SaveScreenshot(const std::string& path);

    glm::ivec2 windowSize() const;
    bool fullScreen() const;
    glm::ivec2 drawableSize() const;

    /// Whether a window event takes the game out of the foreground (-1), back into it (+1) or neither (0),
    /// given whether it is out now. On a desktop only a hidden or minimised window is out of the
    /// foreground; a window that merely loses the keyboard focus plays on.
    static int ForegroundChange(uint8_t windowEvent, bool inBackground);

    /// A controller's left stick (SDL's axis units, y down) as stick axes: up positive, 0 inside the dead
    /// zone, the rest of the throw stretched to reach 1.
    static glm::vec2 StickAxes(int16_t x, int16_t y);
    static constexpr float kStickDeadZone = 0.2f;

  private:
    void HandlePointer(const SDL_Event& event);
    void HandleController(const SDL_Event& event);
    void ToggleFullScreen();
    void ApplySwapInterval();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowSurface* surface_ = nullptr;
    App* app_ = nullptr;
    Scene* lastScene_ = nullptr;
    std::string error_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    int swapInterval_ = 0;
    bool hasControllers_ = false;
    std::vector<_SDL_GameController*> controllers_;
    glm::ivec2 stick_{0};
    glm::ivec2 windowedSize_{0};
    glm::ivec2 windowedAt_{0};
    bool fullScreen_ = false;
    uint32_t seenFullScreenPresses_ = 0;
};

}  // namespace engine
