/*
 * Keeps the current haptics service in a slot that falls back to LogHaptics, and names the haptic
 * enum values as text.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/ServiceSlot.h"
#include "engine/platform/LogHaptics.h"

namespace engine {

Haptics& Haptics::Current() {
    return ServiceSlot<Haptics, LogHaptics>::Get();
}

void Haptics::SetCurrent(std::unique_ptr<Haptics> haptics) {
    ServiceSlot<Haptics, LogHaptics>::Set(std::move(haptics));
}

const char* ToString(HapticImpact kind) {
    switch (kind) {
        case HapticImpact::Light:
            return "Light";
        case HapticImpact::Medium:
            return "Medium";
        case HapticImpact::Heavy:
            return "Heavy";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new one is left out.
    return "?";
}

const char* ToString(HapticNotification kind) {
    switch (kind) {
        case HapticNotification::Success:
            return "Success";
        case HapticNotification::Error:
            return "Error";
    }
    return "?";
}

}  // namespace engine
