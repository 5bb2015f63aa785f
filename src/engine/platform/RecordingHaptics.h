/*
 * Appends each haptic request to the public list for its kind and plays nothing. Order is kept
 * within a list but not between the three.
 */
#pragma once

#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

/// Keeps every request, for tests.
class RecordingHaptics : public Haptics {
  public:
    struct Vibration {
        long durationMs;
        int amplitude;
        // Lets a test compare a recorded vibration with an expected one by value.
        bool operator==(const Vibration&) const = default;
    };

    void Impact(HapticImpact kind) override { impacts.push_back(kind); }
    void Notify(HapticNotification kind) override { notifications.push_back(kind); }
    void Vibrate(long durationMs, int amplitude) override { vibrations.push_back({durationMs, amplitude}); }

    std::vector<HapticImpact> impacts;
    std::vector<HapticNotification> notifications;
    std::vector<Vibration> vibrations;
};

}  // namespace engine
