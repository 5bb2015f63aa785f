/*
 * Answers rewarded video requests with a preset result after recording them with their type's
 * name; RemoteBool lookups leave no line in calls.
 */
#include "game/services/RecordingAdService.h"

namespace Tavrin {

bool RecordingAdService::ShowRewardedVideo(RewardVideoType type) {
    calls.push_back(std::string("ShowRewardedVideo ") + RewardVideoTypeName(type));
    return rewardedVideoResult;
}

bool RecordingAdService::RemoteBool(const std::string& name, bool defaultValue) {
    const auto it = remoteValues.find(name);
    return it == remoteValues.end() ? defaultValue : it->second;
}

}  // namespace Tavrin
