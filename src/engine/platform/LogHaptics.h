#pragma once

#include "engine/platform/Haptics.h"

namespace engine {

/// The desktop has no motor: each pulse becomes a debug log line (shown with verbose logging).
class LogHaptics : public Haptics {
  public:
    void Impact(HapticImpact kind) override;
    void Notify(HapticNotification kind) override;
    void Vibrate(long durationMs, int amplitude) override;
};

}  // namespace engine
