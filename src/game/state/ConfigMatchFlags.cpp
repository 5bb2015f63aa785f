// The Config flags that read the central game state are defined beside it, so that the frame below includes
// nothing of the state.
#include "engine/core/Time.h"
#include "game/frame/Config.h"
#include "game/state/Gamification.h"

namespace Tavrin {

bool Config::isMatchActive() {
    return Gamification::Instance && Gamification::Instance->matchStartTime > 0.0f;
}

bool Config::shallShowInterstitial() {
    if (!Gamification::Instance) return false;
    if (interstitialSwitch && !interstitialSwitch()) return false;
    const GameSettings& settings = Gamification::Instance->gameSettings();
    // Asked at the countdown, before the match is counted: this match is the next one.
    if (Gamification::Instance->matchCount() + 1 < settings.interstitialFirstMatch) return false;
    return engine::Time::time - lastInterstitialTime >= settings.interstitialFreq;
}

bool Config::shallRequestNotification() {
    const int matchCount = Gamification::Instance ? Gamification::Instance->matchCount() : 0;
    return matchCount >= 0 && matchCount <= 9 && !didRequestNotification();
}

}  // namespace Tavrin
