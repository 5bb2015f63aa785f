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
    return engine::Time::time - lastInterstitialTime >=
           Gamification::Instance->gameSettings().interstitialFreq;
}

bool Config::shallRequestNotification() {
    const int matchCount = Gamification::Instance ? Gamification::Instance->matchCount() : 0;
    return matchCount >= 0 && matchCount <= 9 && !didRequestNotification();
}

}  // namespace Tavrin
