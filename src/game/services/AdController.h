#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/frame/EventTypes.h"

namespace Tavrin {

/// The game's only front end to the ad network: interstitials between matches, rewarded videos on request and
/// the bottom banner. A granted video goes back out on the bus as AwardRewardVideo with its purpose.
class AdController : public engine::Component {
  public:
    static inline AdController* Instance = nullptr;

    static constexpr const char* kInterstitialPlacement = "Interstitial";
    /// Followed by the purpose's name: "RewardVideoGoldMultiplier".
    static constexpr const char* kRewardVideoPlacement = "RewardVideo";
    static constexpr const char* kInterstitialSwitch = "B_IS_ENABLED";
    static constexpr const char* kNoVideoAlert = "alert.noVideo";
    /// A video request this soon after the last accepted one is dropped.
    static constexpr float kMinRequestInterval = 3.0f;

    /// Game time of the last video asked of the network.
    float lastCallTime = 0.0f;
    /// The purpose of the last request; the one reported when a video is granted.
    RewardVideoType rewardVideoType = RewardVideoType::None;
    /// The banner should be on screen.
    bool canShowBanner = false;
    /// A rewarded video covers the screen, from the request the network took until it is closed or fails.
    bool isVideoOnScreen = false;
    /// The picture of what the next video pays, set by a screen that knows it just before it asks (an
    /// achievement pays gems or cards); empty: the purpose's own picture.
    std::string nextRewardIcon;
    /// The picture of what the video on screen pays, taken from nextRewardIcon when the network took it.
    std::string shownRewardIcon;

    /// What a video pays waits while one covers the screen, so that the player sees it arrive.
    static bool isCoveredByVideo() { return Instance && Instance->isVideoOnScreen; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool isDuplicate() const { return isDuplicate_; }
    bool isInterstitialAvailable() const;
    bool isRewardedVideoAdAvailable() const;
    /// The remote switch that allows interstitials; on unless the network says otherwise.
    static bool isInterstitialEnabled();

    void ShowInsterstitial();
    /// True when a video was asked of the network.
    bool ShowRewardedVideo(RewardVideoType type);
    void ShowBanner();
    void HideBanner();

  private:
    void OnRewardedVideoGranted();
    void OnInterstitialOpened();
    void OnInterstitialClosed();

    bool isDuplicate_ = false;
};

}  // namespace Tavrin
