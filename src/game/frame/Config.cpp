/*
 * Loads the stored settings into one static value and changes them through setters that store as
 * they go. Init comes first: it settles the first installed version, whose number decides whether
 * an install date is kept at all, then reads the switches, language and merge tutorial, and the
 * date last. That date may start from the device clock; OnNetworkTime then replaces it once if an
 * answer arrives in the same launch, and refreshes liveToday whenever it has a time.
 * daysSinceInstall counts from the install day to liveToday.
 */
#include "game/frame/Config.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/StoredValue.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"

namespace Tavrin {
namespace {
engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Current();
}

/// A stored switch is on only when it holds 1; an absent one is on.
bool ReadSwitch(const char* key) {
    return !Store().HasKey(key) || Store().GetInt(key, 0) == 1;
}
}  // namespace

void Config::Init() {
    if (isInited) return;
    isInited = true;
    engine::KeyValueStore& store = Store();

    std::string version =
        store.HasKey(kInitialVersionKey) ? store.GetString(kInitialVersionKey) : applicationVersion;
    const int versionNumber = VersionNumber(version);
    if (versionNumber < 0 || versionNumber > kMaxVersionNumber) {
        engine::Log::Warning("Stored ", kInitialVersionKey, " ", engine::KeyValueStore::Excerpt(version),
                             " is no version of the game; reading ", applicationVersion);
        version = applicationVersion;
    }
    // This has to precede dailyRewardsEnabled below, which reads the number set here. Storing it
    // also pins the first version: an install that began as 1.0.7 stays at 1007, under the 1008
    // that daily rewards need, even after an update to 1.1.0.
    SetInitialVersion(version);
    SetHapticFeedbackEnabled(ReadSwitch(kHapticFeedbackKey));
    SetSoundOn(ReadSwitch(kSoundOnKey));
    Texts::Use(
        Texts::Choose(languageFlag, store.GetString(Texts::kLanguageKey), std::getenv, platformLanguages));
    SetMergeTutorial(StoredValue::Int(kMergeTutorialKey, 0, 0, INT_MAX));
    Utilities::Init();

    // Users who first installed a version without daily rewards keep no install date.
    if (!dailyRewardsEnabled()) return;

    // A real server answers in the background: the game starts on the device clock and OnNetworkTime
    // catches up when the answer is in.
    int t = Utilities::liveTime();
    // Without an answer liveToday stays 0, and daysSinceInstall then gives 0 because its negative
    // difference is held at 0.
    if (t > 0) liveToday = Utilities::SecondsToMidnight(t);
    // An install time before 1970 is not one the game took; its day is always the midnight before it.
    const int storedTime =
        store.HasKey(kInstallTimeKey) ? StoredValue::Int(kInstallTimeKey, 0, 1, INT_MAX) : 0;
    if (storedTime > 0) {
        values_.installTime = storedTime;
        const int day = Utilities::SecondsToMidnight(values_.installTime);
        // The derived day is the fallback, so a missing key raises no warning and is simply filled
        // in below.
        const int storedDay = store.GetInt(kInstallDayKey, day);
        if (storedDay != day)
            engine::Log::Warning("Stored ", kInstallDayKey, " ", storedDay, " is not the midnight before ",
                                 kInstallTimeKey, " ", values_.installTime, "; reading ", day);
        if (!store.HasKey(kInstallDayKey) || storedDay != day) SetInstallDay(day);
        values_.installDay = day;
    } else {
        // Must be noted before the next line overwrites t with the device clock; OnNetworkTime
        // relies on it to know that the date may be replaced.
        values_.installFromDeviceClock = t < 1;
        if (t < 1) t = Utilities::localTime();
        values_.installTime = t;
        values_.installDay = Utilities::SecondsToMidnight(values_.installTime);
        // The day first: a present install time always comes with its day.
        SetInstallDay(values_.installDay);
        SetInstallTime(values_.installTime);
    }
    engine::Log::Info("installTime : ", values_.installTime, " : ",
                      Utilities::SecondsToDate(values_.installTime));
    engine::Log::Info("installDay : ", values_.installDay, " : ",
                      Utilities::SecondsToDate(values_.installDay));
}

void Config::OnNetworkTime() {
    if (!isInited || !dailyRewardsEnabled()) return;
    const int t = Utilities::liveTime();
    if (t <= 0) return;
    liveToday = Utilities::SecondsToMidnight(t);
    // The flag is not stored, so only the launch that took the date can correct it, and clearing
    // it keeps later answers from moving the install date again.
    if (!values_.installFromDeviceClock) return;
    values_.installFromDeviceClock = false;
    SetInstallDay(Utilities::SecondsToMidnight(t));
    SetInstallTime(t);
    engine::Log::Info("installTime from network time : ", values_.installTime, " : ",
                      Utilities::SecondsToDate(values_.installTime));
}

// The store is left alone: isInited falls back to false, so the next Init reads the same saved
// settings again.
void Config::Reset() {
    Values fresh;
    fresh.applicationVersion = std::move(values_.applicationVersion);
    fresh.interstitialSwitch = values_.interstitialSwitch;
    fresh.languageFlag = std::move(values_.languageFlag);
    fresh.platformLanguages = std::move(values_.platformLanguages);
    // Assigned into the existing object because the header's named references are bound to its
    // fields.
    values_ = std::move(fresh);
    Utilities::ResetNetworkTime();
}

void Config::SetInitialVersion(const std::string& value) {
    values_.initialVersion = value;
    values_.initialVersionNum = VersionNumber(value);
    Store().SetString(kInitialVersionKey, value);
}

void Config::SetHapticFeedbackEnabled(bool value) {
    values_.isHapticFeedbackEnabled = value;
    Store().SetInt(kHapticFeedbackKey, value ? 1 : 0);
}

void Config::SetSoundOn(bool value) {
    values_.isSoundOn = value;
    Store().SetInt(kSoundOnKey, value ? 1 : 0);
}

void Config::SetLanguage(const std::string& language) {
    if (!Texts::Has(language)) return;
    // Reset carries languageFlag over and Init passes it to Texts::Choose, where it would win over
    // the choice stored here.
    languageFlag.clear();
    Texts::Use(language);
    Store().SetString(Texts::kLanguageKey, language);
}

void Config::SetMergeTutorial(int value) {
    values_.mergeTutorial = value;
    Store().SetInt(kMergeTutorialKey, value);
}

bool Config::didShowRatingView() {
    return Store().HasKey(kDidShowRatingViewKey);
}

void Config::SetDidShowRatingView(bool) {
    Store().SetInt(kDidShowRatingViewKey, 1);
}

bool Config::didRequestNotification() {
    return Store().HasKey(kDidRequestNotificationKey);
}

void Config::SetDidRequestNotification(bool) {
    Store().SetInt(kDidRequestNotificationKey, 1);
}

void Config::SetInstallTime(int value) {
    values_.installTime = value;
    Store().SetInt(kInstallTimeKey, value);
}

void Config::SetInstallDay(int value) {
    values_.installDay = value;
    Store().SetInt(kInstallDayKey, value);
}

int Config::VersionNumber(const std::string& version) {
    // Wide enough for any text: a number beyond int is held at its end rather than wrapped.
    int64_t total = 0;
    int index = 0;
    size_t begin = 0;
    // The <= lets an empty text or the part after a trailing dot count as one empty piece worth 0;
    // begin then passes the end and the loop stops.
    while (begin <= version.size()) {
        size_t end = version.find('.', begin);
        if (end == std::string::npos) end = version.size();
        // from_chars leaves this 0 in place when it finds no number or one too large for int. It
        // stops at the first non-digit, so 8b reads as 8.
        int piece = 0;
        // A piece that is not a number counts as 0 rather than stopping the game.
        std::from_chars(version.data() + begin, version.data() + end, piece);
        // Widened before multiplying, so a huge piece cannot overflow. Pieces after the second all
        // weigh 1: 1.2.10 is 1000 + 200 + 10 = 1210.
        total += static_cast<int64_t>(piece) * (index == 0 ? 1000 : index == 1 ? 100 : 1);
        ++index;
        begin = end + 1;
    }
    return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

void Config::ResetInterstitial() {
    lastInterstitialTime = engine::Time::time;
}

int Config::daysSinceInstall() {
    // An install day taken from a device clock running ahead can lie after liveToday, which makes
    // the difference negative.
    const int64_t days = (static_cast<int64_t>(liveToday) - values_.installDay) / Utilities::kSecondsPerDay;
    return days < 0 ? 0 : static_cast<int>(days);
}

}  // namespace Tavrin
