#pragma once

#include <memory>

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };
enum class HapticNotification { Success, Error };

/// The device's vibration motor.
class Haptics {
  public:
    virtual ~Haptics() = default;
    /// A short tap of the given strength.
    virtual void Impact(HapticImpact kind) = 0;
    /// The pattern that says an action succeeded or failed.
    virtual void Notify(HapticNotification kind) = 0;
    /// Vibrates for durationMs milliseconds at an amplitude from 1 to 255.
    virtual void Vibrate(long durationMs, int amplitude) = 0;

    /// The service the game uses; the logging desktop one unless another was set.
    static Haptics& Current();
    /// Replaces the current service; nullptr restores the desktop one.
    static void SetCurrent(std::unique_ptr<Haptics> haptics);
};

const char* ToString(HapticImpact kind);
const char* ToString(HapticNotification kind);

}  // namespace engine
