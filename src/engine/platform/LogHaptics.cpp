/*
 * Writes each haptic request as one info line and returns at once; ToString turns the enum kinds
 * into words for it.
 */
#include "engine/platform/LogHaptics.h"

#include "engine/core/Log.h"

namespace engine {

void LogHaptics::Impact(HapticImpact kind) {
    Log::Info("haptics: ", ToString(kind), " impact");
}

void LogHaptics::Notify(HapticNotification kind) {
    Log::Info("haptics: ", ToString(kind), " notification");
}

void LogHaptics::Vibrate(long durationMs, int amplitude) {
    Log::Info("haptics: vibrate ", durationMs, " ms at amplitude ", amplitude);
}

}  // namespace engine
