#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/platform/Haptics.h"

namespace Tavrin {

using HapticImpact = engine::HapticImpact;
using HapticNotification = engine::HapticNotification;

/// The game's time (network, local wall clock, day boundaries), the stored form of integer arrays, random
/// helpers, haptics, number shortening and the rating request. Local seconds count from 1970-01-01 00:00 on
/// the local wall clock; a day is 86400 of them.
class Utilities {
  public:
    static constexpr int kSecondsPerDay = 86400;
    /// The network time server, "HOST" or "HOST:PORT"; the command line may replace it.
    static constexpr const char* kNtpHost = "pool.ntp.org";
    static inline std::string ntpHost = kNtpHost;
    static inline bool isInited = false;

    static void Init() { isInited = true; }

    /// Milliseconds since 1900-01-01 00:00 UTC by network time: the last answer plus the time since it came
    /// in, or 0 while there is none. Never blocks.
    static double NtpTime();
    /// The network time in local seconds, or 0 when it cannot be had (yet); a multiple of 256 s in our era,
    /// because it goes through single precision. While there is no answer it asks the server in the
    /// background; a service that answers at once is asked at every read.
    static int liveTime();
    /// Asks the network time server in the background, unless a question is under way, an answer is in, or
    /// the last question failed only moments ago.
    static void AskNetworkTime();
    /// A question is under way: whoever needs the network time may wait for its answer.
    static bool isAskingNetworkTime();
    /// Main thread, once a frame: takes in the answer of a question asked in the background. True when one
    /// came in (whether it gave the time or not).
    static bool DeliverNetworkTime();
    /// Forgets the answer and the question under way, as at a fresh launch.
    static void ResetNetworkTime();
    /// The device clock in local seconds.
    static int localTime();
    /// The device clock's seconds since local midnight.
    static int TimeInSeconds();
    /// The local midnight at or before seconds (both local seconds).
    static int SecondsToMidnight(int seconds);
    /// "YYYY-MM-DD hh:mm:ss" of 1970-01-01 00:00 plus seconds, for log lines.
    static std::string SecondsToDate(int seconds);

    /// The stored text of an array: "1,0,0"; the empty array is the empty text.
    static std::string SerializeInt(const std::vector<int>& data);
    /// The array of a stored text, or nullopt when a piece is not an integer.
    static std::optional<std::vector<int>> ParseInt(const std::string& text);
    /// Stores data under key in the array format.
    static void SerializeAndSaveInt(const std::string& key, const std::vector<int>& data);
    /// The array under key; empty when the key is absent or empty. A stored text that is not an array is
    /// logged and read as defaultValue.
    static std::vector<int> DeserializeInt(const std::string& key, const std::vector<int>& defaultValue = {});

    /// Uniform in [0, 1], both ends possible.
    static float possibility();
    static bool fiftyPercent();
    /// point turned about the vertical axis through center by angle degrees, in the sense of the engine's
    /// yaw.
    static glm::vec3 RotateAroundPoint(const glm::vec3& point, const glm::vec3& center, float angle);
    /// v at unit length, or zero when it is too short (at most 0.00001) to have a direction.
    static glm::vec3 SafeNormalize(const glm::vec3& v);

    /// A 60 ms pulse at amplitude 5 whatever the kind, when haptics are on.
    static void Haptic(HapticImpact kind);
    static void Haptic(HapticNotification kind);
    /// The platform vibration, when haptics are on.
    static void Vibrate(long duration, int amplitude);

    /// Display text of an amount given in units of 1000^coefficient: at most four significant digits, a ","
    /// decimal mark and a thousands suffix ("12,34K", "1234K", "12,34M").
    static std::string ShortenNumberToThousands(int64_t num, int coefficient);

    /// Asks the platform's review service for the rating dialog.
    static void ShowRatingView();
};

}  // namespace Tavrin
