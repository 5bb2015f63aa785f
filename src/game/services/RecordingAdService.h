#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/services/AdService.h"

namespace Tavrin {

/// Test ad network: records every call as a line and answers from its fields.
class RecordingAdService : public AdService {
  public:
    bool ShowRewardedVideo(RewardVideoType type) override;
    void ShowInsterstitial() override { calls.push_back("ShowInsterstitial"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    /// The value in remoteValues, else defaultValue.
    bool RemoteBool(const std::string& name, bool defaultValue) override;

    std::vector<std::string> calls;
    bool rewardedVideoResult = true;
    std::map<std::string, bool> remoteValues;
};

}  // namespace Tavrin
