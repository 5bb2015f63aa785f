#include "game/scene/web/BrowserGame.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/App.h"
#include "engine/platform/CanvasScaler.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/OfflineNetworkTime.h"
#include "engine/platform/web/BrowserHaptics.h"
#include "engine/platform/web/BrowserLoop.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/web/BrowserStorage.h"
#include "game/frame/Config.h"
#include "game/frame/Texts.h"
#include "game/scene/ScriptRunner.h"

// (Written so that clang-format leaves the scripts as they are: no === or !==.)
// The browser's language tag at index (by preference) into out; 0 past the last one, and under node.
EM_JS(int, grumbo_page_language, (int index, char* out, int size), {
    if (typeof navigator == 'undefined' || !navigator.languages || index >= navigator.languages.length)
        return 0;
    stringToUTF8(String(navigator.languages[index]), out, size);
    return 1;
});

// The page speaks the game's language too, and remembers it for the next visit's first words.
EM_JS(void, grumbo_page_speaks, (const char* language), {
    if (typeof document == 'undefined') return;
    document.documentElement.lang = UTF8ToString(language);
    try {
        localStorage.setItem('grumbo-language', UTF8ToString(language));
    } catch (e) {
    }
});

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
    engine::Haptics::SetCurrent(std::make_unique<engine::BrowserHaptics>());
    Config::platformLanguages.clear();
    char tag[64];
    for (int i = 0; grumbo_page_language(i, tag, sizeof tag); ++i) Config::platformLanguages.push_back(tag);
}

void BrowserGame::Start(engine::App& app) {
    app.AddFrameHook([shown = Texts::generation() - 1](engine::App&) mutable {
        if (shown == Texts::generation()) return;
        shown = Texts::generation();
        grumbo_page_speaks(Texts::language().c_str());
    });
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

// The page's safe area, as fractions of the canvas cut off at the top, right, bottom and left.
EMSCRIPTEN_KEEPALIVE void grumbo_set_safe_area(float top, float right, float bottom, float left) {
    engine::SafeArea::SetInsets({top, right, bottom, left});
}

// The page was hidden (0) or shown again (1): leaving the page is leaving the game.
EMSCRIPTEN_KEEPALIVE void grumbo_focus(int shown) {
    if (engine::App* app = engine::BrowserLoop::Running()) app->SetFocus(shown != 0);
}

// Whether a match is being played, for the page's wake lock.
EMSCRIPTEN_KEEPALIVE int grumbo_match_active() {
    return engine::BrowserLoop::Running() && Tavrin::Config::isMatchActive() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* grumbo_prefs() {
    std::ostringstream out;
    if (engine::KeyValueStore::HasCurrent())
        for (const auto& [key, value] : engine::KeyValueStore::Current().All())
            out << key << '=' << value << '\n';
    return Tavrin::Hand(out.str());
}
}
