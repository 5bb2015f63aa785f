#pragma once

#include <memory>
#include <string>

#include "game/frame/EventTypes.h"

namespace Tavrin {

/// The advertising front end that the game driver turns ad actions into. A granted rewarded video comes back
/// on the bus as the ad event AwardRewardVideo with the same purpose, always on the main thread from Update.
class AdService {
  public:
    virtual ~AdService() = default;
    /// True when a video was asked of the network.
    virtual bool ShowRewardedVideo(RewardVideoType type) = 0;
    virtual void ShowInsterstitial() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    /// A remote-configuration switch by name ("B_IS_ENABLED").
    virtual bool RemoteBool(const std::string& name, bool defaultValue) = 0;
    /// Hands out what the network reported since the last call; the driver calls it once a frame.
    virtual void Update() {}

    /// The service the game uses; the desktop one unless another was set.
    static AdService& Current();
    /// Replaces the current service; nullptr restores the desktop one.
    static void SetCurrent(std::unique_ptr<AdService> service);
};

}  // namespace Tavrin
