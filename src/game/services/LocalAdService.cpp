/*
 * Stands in for an ad service on the desktop by logging each request and granting every rewarded
 * video without showing one. The request is parked in pendingGrant_, and the next Update sends it
 * out as AwardRewardVideo, so the reward never arrives inside the request itself.
 */
#include "game/services/LocalAdService.h"

#include "engine/core/Log.h"
#include "game/frame/EventManager.h"

namespace Tavrin {

bool LocalAdService::ShowRewardedVideo(RewardVideoType type) {
    engine::Log::Info("ads: rewarded video RewardVideo", RewardVideoTypeName(type), " shown");
    // There is one slot: a second request before Update replaces the first, and only the later
    // purpose is granted.
    pendingGrant_ = type;
    return true;
}

void LocalAdService::ShowInsterstitial() {
    engine::Log::Info("ads: no interstitial on the desktop");
}

void LocalAdService::ShowBanner() {
    isBannerShown_ = true;
    engine::Log::Info("ads: banner shown");
}

void LocalAdService::HideBanner() {
    isBannerShown_ = false;
    engine::Log::Info("ads: banner hidden");
}

bool LocalAdService::RemoteBool(const std::string&, bool defaultValue) {
    return defaultValue;
}

void LocalAdService::Update() {
    if (pendingGrant_ == RewardVideoType::None) return;
    const RewardVideoType type = pendingGrant_;
    // Cleared before the event goes out, so a handler that requests another video keeps that
    // request for the next Update.
    pendingGrant_ = RewardVideoType::None;
    engine::Log::Info("ads: rewarded video RewardVideo", RewardVideoTypeName(type), " granted");
    if (EventManager::Instance) EventManager::Instance->SendAdEvent(AdActionType::AwardRewardVideo, type);
}

}  // namespace Tavrin
