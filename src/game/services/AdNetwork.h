#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Tavrin {

/// The advertising network: interstitials and rewarded videos by placement name, a bottom banner and remote
/// switches. What the network reports comes back through `listener`, always on the main thread, from Update.
class AdNetwork {
  public:
    /// The notifications; set by the ad front end, each may be empty.
    struct Listener {
        std::function<void()> rewardedVideoGranted;
        std::function<void()> rewardedVideoFailed;
        std::function<void()> rewardedVideoClosed;
        std::function<void(bool available)> rewardedVideoAvailabilityChanged;
        std::function<void()> interstitialOpened;
        std::function<void()> interstitialClosed;
        std::function<void()> interstitialClicked;
        std::function<void()> interstitialFailed;
        std::function<void()> bannerLoaded;
    };

    virtual ~AdNetwork() = default;
    virtual bool isInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool isRewardedVideoReady() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    /// The standard banner size at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    /// A remote-configuration switch by name.
    virtual bool RemoteBool(const std::string& name, bool defaultValue) = 0;
    /// Hands out what happened since the last call; the ad front end calls it once a frame.
    virtual void Update() {}

    Listener listener;

    /// The network the game uses; the desktop one unless another was set.
    static AdNetwork& Current();
    /// Replaces the current network; nullptr restores the desktop one.
    static void SetCurrent(std::unique_ptr<AdNetwork> network);
};

}  // namespace Tavrin
