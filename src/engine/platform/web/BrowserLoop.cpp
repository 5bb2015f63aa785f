#include "engine/platform/web/BrowserLoop.h"

#include <emscripten/emscripten.h>

#include "engine/platform/App.h"

namespace engine {
namespace {
App* running = nullptr;

void Frame(void*) {
    if (running && running->RunFrame()) return;
    running = nullptr;
    emscripten_cancel_main_loop();
}
}  // namespace

void BrowserLoop::Start(App& app) {
    running = &app;
    app.SetPacedByHost(true);
    // 0: the browser's own frame rate (requestAnimationFrame); false: main returns instead of unwinding.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, false);
}

App* BrowserLoop::Running() {
    return running;
}

}  // namespace engine
