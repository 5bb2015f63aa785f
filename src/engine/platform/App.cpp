/*
 * Runs the frame loop and owns the scene it drives. A frame polls the back end, measures its step,
 * advances the engine's time, runs the hooks, then the scene, and presents the result. A reload
 * the scene asked for waits until the frame is presented and counted, so the scene is not torn
 * down during its own walk.
 */
#include "engine/platform/App.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Time.h"

namespace engine {
namespace {
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

App::App(SceneBuilder builder) : builder_(std::move(builder)) {
    Build();
}

App::~App() {
    scene_.reset();
}

void App::Build() {
    scene_ = std::make_unique<Scene>();
    // A new scene knows nothing of the back end, so the flag is set again at each build.
    scene_->SetDrawn(backend_ != nullptr);
    Scene::Batch batch(*scene_);
    builder_(*scene_);
}

void App::Reload() {
    scene_.reset();
    Build();
}

bool App::RunFrame() {
    if (quitting_) return false;
    double dt = 1.0 / 60.0;
    if (backend_) {
        if (!backend_->PollEvents(*scene_)) {
            Quit(0);
            return false;
        }
        const double frameLength = 1.0 / std::max(1, Time::targetFrameRate);
        double now = NowSeconds();
        // Negative means no earlier frame: the first one keeps the 1/60 s step.
        if (lastFrameSeconds_ >= 0.0) {
            const double wake = lastFrameSeconds_ + frameLength;
            if (now < wake && !pacedByHost_) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
                now = NowSeconds();
            }
            dt = std::min(now - lastFrameSeconds_, 0.1);  // a stall must not become a huge step
        }
        lastFrameSeconds_ = now;
    }
    Time::Advance(dt * Time::timeScale);
    for (size_t i = 0; i < hooks_.size(); ++i) hooks_[i](*this);
    // A hook that quits ends the frame here, uncounted.
    if (quitting_) return false;
    scene_->RunFrame();
    if (backend_) backend_->Present(*scene_);
    ++framesRun_;
    if (scene_->reloadRequested()) Reload();
    return !quitting_;
}

int App::Run(long maxFrames) {
    while (!quitting_ && (maxFrames < 0 || framesRun_ < maxFrames))
        if (!RunFrame()) break;
    return exitCode_;
}

void App::Quit(int exitCode) {
    quitting_ = true;
    exitCode_ = exitCode;
}

void App::SetFocus(bool hasFocus) {
    scene_->SendApplicationFocus(hasFocus);
}

}  // namespace engine
