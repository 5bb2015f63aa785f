#pragma once

#include <string>
#include <vector>

namespace Tavrin {

/// Everything Config holds, in one value: a fresh `ConfigValues{}` is a fresh launch, and a test saves and
/// restores the whole of it.
struct ConfigValues {
    static constexpr const char* kApplicationVersion = "1.1.0";
    std::string applicationVersion = kApplicationVersion;
    bool isInited = false;
    bool isPointerDown = false;
    bool isPlayerAlive = false;
    int liveToday = 0;
    float lastInterstitialTime = 0.0f;
    bool shallWaitForinterstitial = false;
    bool shallShowRatingView = false;
    bool (*interstitialSwitch)() = nullptr;
    std::string initialVersion;
    /// initialVersion as a number, worked out when it is set: the rules read it many times a frame.
    int initialVersionNum = 0;
    bool isHapticFeedbackEnabled = true;
    bool isSoundOn = true;
    int mergeTutorial = 0;
    int installTime = 0;
    int installDay = 0;
    /// The install date was first stored in this launch, from the device clock, for want of an answer.
    bool installFromDeviceClock = false;
    /// The language asked for on the command line; it wins over the stored choice for this run.
    std::string languageFlag;
    /// The page's languages by preference (the browser's); empty on the desktop, where the locale speaks.
    std::vector<std::string> platformLanguages;
};

}  // namespace Tavrin
