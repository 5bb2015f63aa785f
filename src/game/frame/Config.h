#pragma once

#include <string>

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
    static constexpr const char* kApplicationVersion = "1.1.0";
    static inline std::string applicationVersion = kApplicationVersion;

    // Run-time flags, not stored
    static inline bool isInited = false;
    /// The user's finger is on the joystick.
    static inline bool isPointerDown = false;
    /// The user's character is in play.
    static inline bool isPlayerAlive = false;
    /// Local midnight of today from network time, in local seconds; 0 until known.
    static inline int liveToday = 0;
    /// Engine time of the last interstitial event.
    static inline float lastInterstitialTime = 0.0f;
    static inline bool shallWaitForinterstitial = false;
    static inline bool shallShowRatingView = false;
    /// The remote switch that allows interstitials, set by the ad front end; none counts as on.
    static inline bool (*interstitialSwitch)() = nullptr;
    /// Hours between scheduled notifications.
    static constexpr int notificationInterval = 24;

    /// Loads the stored settings and writes them back; runs once per launch, later calls do nothing.
    static void Init();
    /// Back to the state of a fresh launch, before Init (for tests and in-process restarts).
    static void Reset();
    /// A network time answer came in after Init: today's date follows it, and an install date that this
    /// launch took from the device clock is taken again from the network time.
    static void OnNetworkTime();

    static const std::string& initialVersion() { return initialVersion_; }
    static void SetInitialVersion(const std::string& value);
    static bool isHapticFeedbackEnabled() { return isHapticFeedbackEnabled_; }
    static void SetHapticFeedbackEnabled(bool value);
    static bool isSoundOn() { return isSoundOn_; }
    static void SetSoundOn(bool value);
    static int mergeTutorial() { return mergeTutorial_; }
    static void SetMergeTutorial(int value);
    /// Only the key's presence counts; the setter stores the marker whatever it is passed.
    static bool didShowRatingView();
    static void SetDidShowRatingView(bool value);
    static bool didRequestNotification();
    static void SetDidRequestNotification(bool value);
    /// Local seconds of the first run with daily rewards.
    static int installTime() { return installTime_; }
    static void SetInstallTime(int value);
    /// Local midnight of the install day.
    static int installDay() { return installDay_; }
    static void SetInstallDay(int value);

    /// A version text as a number: first piece x 1000, second x 100, the rest x 1 ("1.0.8" is 1008).
    static int VersionNumber(const std::string& version);
    static int initialVersionNum() { return initialVersionNum_; }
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

  private:
    static inline std::string initialVersion_;
    /// initialVersion_ as a number, worked out when it is set: the rules read it many times a frame.
    static inline int initialVersionNum_ = 0;
    static inline bool isHapticFeedbackEnabled_ = true;
    static inline bool isSoundOn_ = true;
    static inline int mergeTutorial_ = 0;
    static inline int installTime_ = 0;
    static inline int installDay_ = 0;
    /// The install date was first stored in this launch, from the device clock, for want of an answer.
    static inline bool installFromDeviceClock_ = false;
};

}  // namespace Tavrin
