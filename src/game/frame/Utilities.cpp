/*
 * Gives the game its clocks, day arithmetic, stored integer lists, haptics, rating request and
 * shortened amounts, largely as thin layers over engine services. Network time is the part that
 * keeps state between calls: AskNetworkTime puts a question, its answer comes back either at once
 * or later through DeliverNetworkTime, and both routes end in TakeIn. NtpTime extends the kept
 * answer by the time elapsed since, and liveTime turns that into local seconds. A background
 * answer stays unused until DeliverNetworkTime is called, so the main loop has to keep calling it.
 */
#include "game/frame/Utilities.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/NetworkTimeQuery.h"
#include "engine/platform/ReviewService.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"

namespace Tavrin {
namespace {
// Indexed by how many times the amount was divided by 1000, plus the caller's coefficient: 0 shows
// no suffix, 2 shows "M".
constexpr std::array<const char*, 8> kSuffixes = {"", "K", "M", "B", "T", "Q", "AA", "S"};

// Integer division rounds towards zero, which would send a negative time to the later midnight, so
// negatives are shifted first: -1 becomes -86400 / 86400 = -1 day, giving -86400, while an exact
// -86400 stays where it is.
int64_t FloorToDay(int64_t seconds) {
    const int64_t day = Utilities::kSecondsPerDay;
    return (seconds >= 0 ? seconds / day : (seconds - day + 1) / day) * day;
}

using SteadyClock = std::chrono::steady_clock;

// What the game knows of the network time: one question at a time and the last answer that gave it.
struct NetworkTimeState {
    engine::NetworkTimeQuery query;
    bool hasAnswer = false;
    // True when the last question was answered within Ask itself; AskNetworkTime then passes over
    // both the kept answer and the retry delay.
    bool answersAtOnce = false;
    double milliseconds = 0.0;
    // Read from the steady clock, so that changing the device's clock does not shift the network
    // time.
    SteadyClock::time_point receivedAt;
    SteadyClock::time_point retryAfter;
};

NetworkTimeState& Network() {
    static NetworkTimeState state;
    return state;
}

// After a failed question, the next waits this long: a screen that reads the time every frame must not turn
// into a question every frame.
constexpr auto kRetryDelay = std::chrono::seconds(10);

// A time that is not positive counts as a failure: it also drops any earlier answer, so NtpTime
// returns 0 again, and it starts the retry delay.
void TakeIn(const engine::NtpAnswer& answer, bool atOnce) {
    NetworkTimeState& state = Network();
    state.answersAtOnce = atOnce;
    if (answer.milliseconds > 0.0) {
        state.hasAnswer = true;
        state.milliseconds = answer.milliseconds;
        state.receivedAt = SteadyClock::now();
        return;
    }
    state.hasAnswer = false;
    state.retryAfter = SteadyClock::now() + kRetryDelay;
    if (!answer.error.empty()) engine::Log::Warning("Could not get NTP time: ", answer.error);
}
}  // namespace

void Utilities::AskNetworkTime() {
    NetworkTimeState& state = Network();
    if (state.query.asking()) return;
    if (!state.answersAtOnce && (state.hasAnswer || SteadyClock::now() < state.retryAfter)) return;
    // A value here is the answer itself; an empty result leaves it to DeliverNetworkTime, and
    // clearing answersAtOnce puts the kept answer and the retry delay back in force.
    if (std::optional<engine::NtpAnswer> answer = state.query.Ask(engine::NetworkTime::Current(), ntpHost))
        TakeIn(*answer, true);
    else
        state.answersAtOnce = false;
}

bool Utilities::isAskingNetworkTime() {
    return Network().query.asking();
}

bool Utilities::DeliverNetworkTime() {
    std::optional<engine::NtpAnswer> answer = Network().query.TakeAnswer();
    if (!answer) return false;
    // Passing false lets this answer stand: AskNetworkTime sees hasAnswer and puts no further
    // question.
    TakeIn(*answer, false);
    return true;
}

void Utilities::ResetNetworkTime() {
    // Replacing the whole state clears the retry delay too, so a failure just before does not hold
    // up the next question.
    Network() = NetworkTimeState{};
}

double Utilities::NtpTime() {
    const NetworkTimeState& state = Network();
    if (!state.hasAnswer) return 0.0;
    const auto since = std::chrono::duration<double, std::milli>(SteadyClock::now() - state.receivedAt);
    return state.milliseconds + since.count();
}

int Utilities::liveTime() {
    // Asking comes first so that an answer given at once already counts in this read.
    AskNetworkTime();
    const double milliseconds = NtpTime();
    // Single precision on purpose: the game's day arithmetic has always seen these values.
    const float seconds = static_cast<float>(milliseconds) / 1000.f;
    const auto sinceNtpEpoch = static_cast<int64_t>(std::nearbyint(seconds));  // ties to even
    // Without an answer NtpTime gave 0; stopping here keeps that from turning into a time before
    // 1970 in the subtraction below.
    if (sinceNtpEpoch <= 0) return 0;
    const int64_t utc = sinceNtpEpoch - engine::NetworkTime::kEpochOffsetSeconds;
    // In 64 bits: a time that does not fit the game's seconds is no time rather than a wrapped one.
    const int64_t local = engine::Clock::Current().ToLocalSeconds(utc);
    if (local <= 0 || local > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(local);
}

int Utilities::localTime() {
    return static_cast<int>(engine::Clock::Current().LocalSeconds());
}

// One clock reading for all three fields, so that a reading across a minute or hour change cannot mix them.
int Utilities::TimeInSeconds() {
    return engine::Clock::Current().SecondsOfDay();
}

int Utilities::SecondsToMidnight(int seconds) {
    // For example, 100000 gives 86400, the start of the second day.
    return static_cast<int>(FloorToDay(seconds));
}

std::string Utilities::SecondsToDate(int seconds) {
    const time_t instant = seconds;
    tm date{};
    // The seconds already follow the local wall clock, so they are split as if UTC; a local
    // conversion would add the zone's offset a second time.
    gmtime_r(&instant, &date);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.tm_year + 1900, date.tm_mon + 1,
                  date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec);
    return text;
}

std::string Utilities::SerializeInt(const std::vector<int>& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(data[i]);
    }
    return text;
}

// Reads one integer per round and steps over the comma after it. "1,0,0" gives three values;
// "1,,2", "1,", " 1" and a number too large for int all give nullopt, because from_chars needs
// digits (or a minus sign and digits) right at the start of each piece.
std::optional<std::vector<int>> Utilities::ParseInt(const std::string& text) {
    std::vector<int> values;
    if (text.empty()) return values;
    const char* piece = text.data();
    const char* end = text.data() + text.size();
    for (;;) {
        int value = 0;
        const auto [last, error] = std::from_chars(piece, end, value);
        if (error != std::errc() || (last != end && *last != ',')) return std::nullopt;
        values.push_back(value);
        if (last == end) return values;
        piece = last + 1;
    }
}

void Utilities::SerializeAndSaveInt(const std::string& key, const std::vector<int>& data) {
    engine::KeyValueStore::Current().SetString(key, SerializeInt(data));
}

std::vector<int> Utilities::DeserializeInt(const std::string& key, const std::vector<int>& defaultValue) {
    const std::string text = engine::KeyValueStore::Current().GetString(key);
    std::optional<std::vector<int>> values = ParseInt(text);
    // Only a text that fails to parse leads to defaultValue; an empty one parses as an empty
    // array. The stored text itself is left as it was.
    if (!values) {
        engine::Log::Warning("\"", key, "\" holds ", engine::KeyValueStore::Excerpt(text),
                             ", not an integer array; reading \"", SerializeInt(defaultValue), "\"");
        return defaultValue;
    }
    return std::move(*values);
}

float Utilities::possibility() {
    return engine::Random::Value();
}

bool Utilities::fiftyPercent() {
    return engine::Random::Range(0, 2) == 0;
}

glm::vec3 Utilities::RotateAroundPoint(const glm::vec3& point, const glm::vec3& center, float angle) {
    const glm::quat yaw = engine::Math::AngleAxis(glm::radians(angle), glm::vec3(0.f, 1.f, 0.f));
    // Turns the offset from center and adds center back, so the height of point and its distance
    // from center are kept, up to rounding.
    return center + yaw * (point - center);
}

glm::vec3 Utilities::SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.f);
}

// Every kind feels the same: one short pulse.
void Utilities::Haptic(HapticImpact) {
    Vibrate(60, 5);
}

void Utilities::Haptic(HapticNotification) {
    Vibrate(60, 5);
}

void Utilities::Vibrate(long duration, int amplitude) {
    // Both Haptic overloads come through here, so this one check applies the player's setting to
    // them as well.
    if (!Config::isHapticFeedbackEnabled()) return;
    engine::Haptics::Current().Vibrate(duration, amplitude);
}

void Utilities::ShowRatingView() {
    // Cleared before the request goes out, so the wish to show the dialog is spent even if the
    // request fails; DidShowRatingView is set only on the path without an error.
    Config::shallShowRatingView = false;
    engine::ReviewService::Current().RequestReviewInfo(
        [](const engine::ReviewInfo& info, const std::string& error) {
            if (!error.empty()) {
                engine::Log::Warning("playReviewInfoAsync.Error : ", error);
                return;
            }
            engine::ReviewService::Current().LaunchReviewFlow(info);
            EventManager::analyticsEvent->Invoke(AnalyticsType::UIActions, "DidShowRatingView", "", 0);
            Config::SetDidShowRatingView(true);
        });
}

// 1234 has 4 digits and stays "1234"; 12345 has 5, so k = 1 and the result is "12", the language's
// mark, "34" and "K"; 1234567 has 7, so k is still 1 and it shows as "1234K". With coefficient 1,
// 12345 ends in "M" instead.
std::string Utilities::ShortenNumberToThousands(int64_t num, int coefficient) {
    // Digits through a single-precision logarithm, as the amounts have always been shown; zero and negative
    // amounts have no logarithm and are shown whole.
    int k = 0;
    if (num > 0) {
        const int digits = static_cast<int>(std::floor(std::log10(static_cast<float>(num)) + 1.f));
        if (digits >= 4) k = static_cast<int>(std::ceil(static_cast<float>(digits - 4) / 3.f));
    }
    int64_t shown = num;
    for (int i = 0; i < k; ++i) shown /= 1000;
    std::string text = std::to_string(shown);
    if (k >= 1 && text.size() <= 3) {
        const std::string whole = std::to_string(num);
        // Takes the digits right after the whole part, enough to make four in all, and cuts rather
        // than rounds. A piece of zeros is dropped, so 12000 shows as "12K", while 12050 keeps its
        // "05".
        const std::string piece = whole.substr(text.size(), 4 - text.size());
        if (!piece.empty() && std::stoi(piece) != 0) text += Texts::DecimalMark() + piece;
    }
    // Callers stay within the table; an index past it must not read beyond it.
    const int suffix = std::clamp(k + coefficient, 0, static_cast<int>(kSuffixes.size()) - 1);
    return text + kSuffixes[static_cast<size_t>(suffix)];
}

}  // namespace Tavrin
