#include "engine/platform/Haptics.h"

#include "engine/platform/LogHaptics.h"

namespace engine {
namespace {
std::unique_ptr<Haptics>& CurrentHaptics() {
    static std::unique_ptr<Haptics> haptics;
    return haptics;
}
}  // namespace

Haptics& Haptics::Current() {
    if (!CurrentHaptics()) CurrentHaptics() = std::make_unique<LogHaptics>();
    return *CurrentHaptics();
}

void Haptics::SetCurrent(std::unique_ptr<Haptics> haptics) {
    CurrentHaptics() = std::move(haptics);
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
