#pragma once

#include "game/services/AdService.h"

namespace Tavrin {

/// The desktop ad network: no interstitials, a banner that only logs, and rewarded videos that are granted
/// in the frame after they are asked for, so that every reward road can be played on a desktop.
class LocalAdService : public AdService {
  public:
    bool ShowRewardedVideo(RewardVideoType type) override;
    void ShowInsterstitial() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool RemoteBool(const std::string& name, bool defaultValue) override;
    void Update() override;

    bool isBannerShown() const { return isBannerShown_; }

  private:
    RewardVideoType pendingGrant_ = RewardVideoType::None;
    bool isBannerShown_ = false;
};

}  // namespace Tavrin
