#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/FrameBackend.h"

namespace engine {

/// The main loop. Headless (no back end): every frame is exactly 1/60 s of engine time, run as fast as the
/// CPU goes. With a window back end: real frame times at the target frame rate, paced by the loop itself.
class App {
  public:
    using SceneBuilder = std::function<void(Scene&)>;
    using FrameHook = std::function<void(App&)>;

    explicit App(SceneBuilder builder);
    ~App();

    /// nullptr runs headless.
    void SetBackend(FrameBackend* backend) {
        backend_ = backend;
        scene_->SetDrawn(backend != nullptr);
    }
    bool headless() const { return backend_ == nullptr; }
    /// With a host that calls RunFrame at its own pace (a browser's animation frames), the loop never waits.
    void SetPacedByHost(bool paced) { pacedByHost_ = paced; }
    /// Runs at the start of every frame, before the scene's walk, and survives scene reloads.
    void AddFrameHook(FrameHook hook) { hooks_.push_back(std::move(hook)); }

    Scene& scene() { return *scene_; }
    /// Runs one frame; false once the app should stop.
    bool RunFrame();
    /// Runs frames until Quit (or maxFrames when it is not negative); returns the exit code.
    int Run(long maxFrames = -1);
    void Quit(int exitCode = 0);
    bool quitting() const { return quitting_; }
    int exitCode() const { return exitCode_; }
    /// Tells the scene's components that the application gained or lost focus.
    void SetFocus(bool hasFocus);
    /// Tears the scene down and builds it again from the builder.
    void Reload();
    long framesRun() const { return framesRun_; }

  private:
    void Build();

    SceneBuilder builder_;
    std::unique_ptr<Scene> scene_;
    FrameBackend* backend_ = nullptr;
    std::vector<FrameHook> hooks_;
    double lastFrameSeconds_ = -1.0;
    long framesRun_ = 0;
    bool pacedByHost_ = false;
    bool quitting_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
