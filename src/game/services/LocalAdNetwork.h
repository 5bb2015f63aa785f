#pragma once

#include <vector>

#include "game/services/AdNetwork.h"

namespace Tavrin {

/// The desktop ad network: every ad is ready, "shown" as a log line and finished in the next frame (a
/// rewarded video is always granted), so that every reward and interstitial road can be played on a desktop.
/// The banner is loaded in the frame after it is asked for; remote switches keep their defaults.
class LocalAdNetwork : public AdNetwork {
  public:
    bool isInterstitialReady() override { return true; }
    void ShowInterstitial(const std::string& placement) override;
    bool isRewardedVideoReady() override { return true; }
    void ShowRewardedVideo(const std::string& placement) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool RemoteBool(const std::string& name, bool defaultValue) override;
    void Update() override;

    bool isBannerShown() const { return isBannerShown_; }

  private:
    enum class Pending { InterstitialDone, VideoDone, BannerLoaded };

    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    bool isBannerShown_ = false;
};

}  // namespace Tavrin
