#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/services/AdNetwork.h"

namespace Tavrin {

/// Test ad network: answers from its fields and records every call as a line; a test delivers the
/// notifications itself through `listener`.
class RecordingAdNetwork : public AdNetwork {
  public:
    bool isInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("interstitial " + placement);
    }
    bool isRewardedVideoReady() override { return rewardedVideoReady; }
    void ShowRewardedVideo(const std::string& placement) override { calls.push_back("video " + placement); }
    void LoadBanner() override { calls.push_back("load banner"); }
    void ShowBanner() override { calls.push_back("show banner"); }
    void HideBanner() override { calls.push_back("hide banner"); }
    /// The value in remoteValues, else defaultValue.
    bool RemoteBool(const std::string& name, bool defaultValue) override;

    bool interstitialReady = true;
    bool rewardedVideoReady = true;
    std::map<std::string, bool> remoteValues;
    std::vector<std::string> calls;
};

}  // namespace Tavrin
