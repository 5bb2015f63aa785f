#include "engine/platform/web/BrowserHaptics.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// navigator.vibrate counts only from a page the user has touched; before that it is refused quietly.
// (Written so that clang-format leaves the script as it is: no === or !==.)
EM_JS(void, browser_vibrate, (int first, int pause, int second), {
    if (typeof navigator == 'undefined' || typeof navigator.vibrate != 'function') return;
    navigator.vibrate(second > 0 ? [ first, pause, second ] : first);
});

int ImpactMs(HapticImpact kind) {
    switch (kind) {
        case HapticImpact::Light:
            return 15;
        case HapticImpact::Medium:
            return 30;
        case HapticImpact::Heavy:
            return 60;
    }
    return 30;
}

}  // namespace

void BrowserHaptics::Impact(HapticImpact kind) {
    browser_vibrate(ImpactMs(kind), 0, 0);
}

void BrowserHaptics::Notify(HapticNotification kind) {
    if (kind == HapticNotification::Success)
        browser_vibrate(30, 60, 30);
    else
        browser_vibrate(60, 60, 60);
}

void BrowserHaptics::Vibrate(long durationMs, int) {
    if (durationMs > 0) browser_vibrate(static_cast<int>(durationMs), 0, 0);
}

}  // namespace engine
