#include "game/scene/web/BrowserGame.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/App.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/OfflineNetworkTime.h"
#include "engine/platform/web/BrowserLoop.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/web/BrowserStorage.h"
#include "game/scene/ScriptRunner.h"

namespace Tavrin {
namespace {
// The text handed to the page stays valid until the next call.
const char* Hand(std::string text) {
    static std::string last;
    last = std::move(text);
    return last.c_str();
}
}  // namespace

void BrowserGame::Install() {
    // A page has no UDP: the daily gates behave as on a device without a network.
    engine::NetworkTime::SetCurrent(std::make_unique<engine::OfflineNetworkTime>());
    engine::BrowserStorage::SaveAfterEveryCommit();
}

void BrowserGame::Start(engine::App& app) {
    engine::BrowserLoop::Start(app);
}

}  // namespace Tavrin

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* grumbo_state() {
    engine::App* app = engine::BrowserLoop::Running();
    return Tavrin::Hand(app ? Tavrin::ScriptRunner::DumpState(app->scene()) : "null");
}

EMSCRIPTEN_KEEPALIVE const char* grumbo_ui() {
    engine::App* app = engine::BrowserLoop::Running();
    return Tavrin::Hand(app ? Tavrin::ScriptRunner::DumpUi(app->scene()) : "");
}

EMSCRIPTEN_KEEPALIVE const char* grumbo_prefs() {
    std::ostringstream out;
    if (engine::KeyValueStore::HasCurrent())
        for (const auto& [key, value] : engine::KeyValueStore::Current().All())
            out << key << '=' << value << '\n';
    return Tavrin::Hand(out.str());
}
}
