#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/frame/ConfigValues.h"

namespace Tavrin {

/// The user's device settings, one-time markers, the install date and the first installed version (which
/// picks the rule set), all stored in the key-value store; and the run-time flags that many components read.
/// Every setter stores its key at once. Class-level only: the values survive a scene reload.
class Config {
  public:
    static constexpr const char* kInitialVersionKey = "InitialVersion";
    static constexpr const char* kHapticFeedbackKey = "HapticFeedback";
    static constexpr const char* kSoundOnKey = "SoundOn";
    static constexpr const char* kMergeTutorialKey = "MergeTutorial";
    static constexpr const char* kDidShowRatingViewKey = "DidShowRatingView";
    static constexpr const char* kDidRequestNotificationKey = "DidRequestNotification";
    static constexpr const char* kInstallTimeKey = "InstallTime";
    static constexpr const char* kInstallDayKey = "InstallDay";
    /// Versions from this one on have achievements and daily rewards.
    static constexpr int kFeatureVersionNum = 1008;

    /// The version of this build; what a first run stores as the initial version.
    static constexpr const char* kApplicationVersion = ConfigValues::kApplicationVersion;
    using Values = ConfigValues;

  private:
    static inline Values values_;

  public:
    static const Values& values() { return values_; }
    /// Puts a whole value back; Restore({}) is a fresh launch.
    static void Restore(Values value) { values_ = std::move(value); }

    // The fields of the value under the names the game reads them by.
    static inline std::string& applicationVersion = values_.applicationVersion;
    // Run-time flags, not stored
    static inline bool& isInited = values_.isInited;
    /// The user's finger is on the joystick.
    static inline bool& isPointerDown = values_.isPointerDown;
    /// The user's character is in play.
    static inline bool& isPlayerAlive = values_.isPlayerAlive;
    /// Local midnight of today from network time, in local seconds; 0 until known.
    static inline int& liveToday = values_.liveToday;
    /// Engine time of the last interstitial event.
    static inline float& lastInterstitialTime = values_.lastInterstitialTime;
    static inline bool& shallWaitForinterstitial = values_.shallWaitForinterstitial;
    static inline bool& shallShowRatingView = values_.shallShowRatingView;
    /// The remote switch that allows interstitials, set by the ad front end; none counts as on.
    static inline bool (*&interstitialSwitch)() = values_.interstitialSwitch;
    /// Hours between scheduled notifications.
    static constexpr int notificationInterval = 24;

    /// Loads the stored settings and writes them back; runs once per launch, later calls do nothing.
    static void Init();
    /// Back to the state of a fresh launch, before Init (for tests and in-process restarts); keeps the
    /// build's version, the remote switch and the languages the launch was given.
    static void Reset();
    /// A network time answer came in after Init: today's date follows it, and an install date that this
    /// launch took from the device clock is taken again from the network time.
    static void OnNetworkTime();

    static const std::string& initialVersion() { return values_.initialVersion; }
    static void SetInitialVersion(const std::string& value);
    static bool isHapticFeedbackEnabled() { return values_.isHapticFeedbackEnabled; }
    static void SetHapticFeedbackEnabled(bool value);
    static bool isSoundOn() { return values_.isSoundOn; }
    static void SetSoundOn(bool value);
    static inline std::string& languageFlag = values_.languageFlag;
    static inline std::vector<std::string>& platformLanguages = values_.platformLanguages;
    /// Switches every text to language and remembers it as the player's choice.
    static void SetLanguage(const std::string& language);
    static int mergeTutorial() { return values_.mergeTutorial; }
    static void SetMergeTutorial(int value);
    /// Only the key's presence counts; the setter stores the marker whatever it is passed.
    static bool didShowRatingView();
    static void SetDidShowRatingView(bool value);
    static bool didRequestNotification();
    static void SetDidRequestNotification(bool value);
    /// Local seconds of the first run with daily rewards.
    static int installTime() { return values_.installTime; }
    static void SetInstallTime(int value);
    /// Local midnight of the install day.
    static int installDay() { return values_.installDay; }
    static void SetInstallDay(int value);

    /// A version text as a number: first piece x 1000, second x 100, the rest x 1 ("1.0.8" is 1008).
    static int VersionNumber(const std::string& version);
    /// Above any version the game could have been installed as: a stored first version beyond it (or below
    /// 0) is not one of ours.
    static constexpr int kMaxVersionNumber = 999999;
    static int initialVersionNum() { return values_.initialVersionNum; }
    static bool achievementsEnabled() { return initialVersionNum() >= kFeatureVersionNum; }
    static bool dailyRewardsEnabled() { return initialVersionNum() >= kFeatureVersionNum; }

    // isMatchActive, shallShowInterstitial and shallRequestNotification read the central game state: they are
    // defined beside it (game/state/ConfigMatchFlags.cpp).
    /// A match has started and its ending wait is not over.
    static bool isMatchActive();
    /// The remote switch is on and the interstitial interval has passed since the last interstitial.
    static bool shallShowInterstitial();
    static void ResetInterstitial();
    /// Fewer than ten matches started and notifications never requested.
    static bool shallRequestNotification();
    /// Whole days from the install day to today's network date; never negative.
    static int daysSinceInstall();
};

}  // namespace Tavrin
