#pragma once

#include "engine/platform/Haptics.h"

namespace engine {

/// A phone's motor through the page's navigator.vibrate (a browser without one does nothing). The browser
/// takes only a duration: the amplitude is left out, a notification is two short pulses.
class BrowserHaptics : public Haptics {
  public:
    void Impact(HapticImpact kind) override;
    void Notify(HapticNotification kind) override;
    void Vibrate(long durationMs, int amplitude) override;
};

}  // namespace engine
