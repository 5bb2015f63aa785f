/*
 * Connects the game to the current AdNetwork. Awake claims Instance and fills the network's
 * listener, Start asks for the banner, and Update runs the network, which hands its reports to
 * those callbacks. A grant arrives without a purpose, so rewardVideoType carries it from the
 * accepted request to the event sent on the bus. Interstitial state lives in Config and is touched
 * when an ad is requested, opened, clicked or closed.
 */
#include "game/services/AdController.h"

#include <utility>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/services/AdNetwork.h"

namespace Tavrin {
namespace {
void SendAnalytics(const std::string& action) {
    if (EventManager::Instance)
        EventManager::Instance->SendAnalyticsEvent(AnalyticsType::AdAction, action, "", 0);
}
}  // namespace

void AdController::Awake() {
    // A second controller stops before it touches the listener, so the first one's callbacks stay
    // in place; isDuplicate_ makes its Start return too.
    if (Instance && Instance != this) {
        isDuplicate_ = true;
        SetEnabled(false);
        return;
    }
    Instance = this;
    Config::interstitialSwitch = &AdController::isInterstitialEnabled;
    AdNetwork::Listener& listener = AdNetwork::Current().listener;
    listener.rewardedVideoGranted = [this] { OnRewardedVideoGranted(); };
    listener.rewardedVideoFailed = [this] { isVideoOnScreen = false; };
    listener.rewardedVideoClosed = [this] { isVideoOnScreen = false; };
    listener.rewardedVideoAvailabilityChanged = [](bool) {};
    listener.interstitialOpened = [this] { OnInterstitialOpened(); };
    listener.interstitialClosed = [this] { OnInterstitialClosed(); };
    listener.interstitialClicked = [] { Config::ResetInterstitial(); };
    listener.interstitialFailed = [] { Config::shallWaitForinterstitial = false; };
}

void AdController::Start() {
    if (isDuplicate_) return;
    AdNetwork& network = AdNetwork::Current();
    network.listener.bannerLoaded = [this] {
        // The load can finish before or after the game asks for the banner, so the wish kept in
        // canShowBanner decides, not the load itself.
        if (canShowBanner) AdNetwork::Current().ShowBanner();
    };
    network.LoadBanner();
}

void AdController::Update() {
    AdNetwork::Current().Update();
}

void AdController::OnDestroy() {
    // A duplicate registered nothing, so its end must not clear the live controller's switch and
    // callbacks.
    if (Instance != this) return;
    Instance = nullptr;
    Config::interstitialSwitch = nullptr;
    // Only a live controller may turn a grant into a reward.
    AdNetwork::Current().listener = {};
}

bool AdController::isInterstitialAvailable() const {
    return AdNetwork::Current().isInterstitialReady();
}

bool AdController::isRewardedVideoAdAvailable() const {
    return AdNetwork::Current().isRewardedVideoReady();
}

bool AdController::isInterstitialEnabled() {
    return AdNetwork::Current().RemoteBool(kInterstitialSwitch, true);
}

void AdController::ShowInsterstitial() {
    AdNetwork& network = AdNetwork::Current();
    if (!network.isInterstitialReady()) return;
    network.ShowInterstitial(kInterstitialPlacement);
    Config::shallWaitForinterstitial = true;
    SendAnalytics("RequestInsterstitial");
    Config::ResetInterstitial();
}

bool AdController::ShowRewardedVideo(RewardVideoType type) {
    // What a screen said the video pays belongs to this request alone.
    std::string icon = std::move(nextRewardIcon);
    // A moved-from string has no guaranteed content, hence the explicit clear. It comes before the
    // checks, so a refused request uses the icon up as well.
    nextRewardIcon.clear();
    const std::string purpose = RewardVideoTypeName(type);
    SendAnalytics("RequestRV" + purpose);
    AdNetwork& network = AdNetwork::Current();
    if (!network.isRewardedVideoReady()) {
        if (EventManager::Instance) EventManager::Instance->SendAlertEvent(kNoVideoAlert);
        return false;
    }
    // A request dropped by the interval leaves the purpose alone: the video already asked for is still the
    // one whose grant comes back.
    const float now = engine::Time::time;
    // With a request accepted at 10.0 s, one at 13.0 s is still dropped and one at 13.5 s passes.
    if (now - lastCallTime <= kMinRequestInterval) return false;
    rewardVideoType = type;
    lastCallTime = now;
    if (!network.isRewardedVideoReady()) return false;
    network.ShowRewardedVideo(kRewardVideoPlacement + purpose);
    isVideoOnScreen = true;
    // Set only once the video has been asked for, so a refused request keeps the icon of the one
    // on screen.
    shownRewardIcon = std::move(icon);
    return true;
}

void AdController::ShowBanner() {
    canShowBanner = true;
    AdNetwork::Current().ShowBanner();
}

void AdController::HideBanner() {
    canShowBanner = false;
    AdNetwork::Current().HideBanner();
}

// isVideoOnScreen stays as it is: a grant can come while the video still covers the screen, and
// the closed callback lowers the flag.
void AdController::OnRewardedVideoGranted() {
    engine::Log::Info("OnRewardedVideoAdRewardedEvent");
    Config::ResetInterstitial();
    if (EventManager::Instance)
        EventManager::Instance->SendAdEvent(AdActionType::AwardRewardVideo, rewardVideoType);
    // The achievement list reports its own grants.
    if (rewardVideoType != RewardVideoType::AchievementClaim)
        SendAnalytics(std::string("AwardRV") + RewardVideoTypeName(rewardVideoType));
}

void AdController::OnInterstitialOpened() {
    Config::ResetInterstitial();
    SendAnalytics("OpenInsterstitial");
}

void AdController::OnInterstitialClosed() {
    Config::ResetInterstitial();
    Config::shallWaitForinterstitial = false;
}

}  // namespace Tavrin
