#include "game/services/LocalAdNetwork.h"

#include "engine/core/Log.h"

namespace Tavrin {
namespace {
void Notify(const std::function<void()>& notification) {
    if (notification) notification();
}
}  // namespace

void LocalAdNetwork::ShowInterstitial(const std::string& placement) {
    engine::Log::Info("ads: interstitial ", placement, " shown");
    pending_.push_back(Pending::InterstitialDone);
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placement) {
    engine::Log::Info("ads: rewarded video ", placement, " shown");
    pending_.push_back(Pending::VideoDone);
}

void LocalAdNetwork::LoadBanner() {
    pending_.push_back(Pending::BannerLoaded);
}

void LocalAdNetwork::ShowBanner() {
    isBannerShown_ = true;
    engine::Log::Info("ads: banner shown");
}

void LocalAdNetwork::HideBanner() {
    isBannerShown_ = false;
    engine::Log::Info("ads: banner hidden");
}

bool LocalAdNetwork::RemoteBool(const std::string&, bool defaultValue) {
    return defaultValue;
}

void LocalAdNetwork::Update() {
    if (pending_.empty()) return;
    // A notification may ask for the next ad; that one waits for the next frame.
    delivering_.swap(pending_);
    for (Pending event : delivering_) {
        switch (event) {
            case Pending::InterstitialDone:
                Notify(listener.interstitialOpened);
                Notify(listener.interstitialClosed);
                break;
            case Pending::VideoDone:
                engine::Log::Info("ads: rewarded video granted");
                Notify(listener.rewardedVideoGranted);
                Notify(listener.rewardedVideoClosed);
                break;
            case Pending::BannerLoaded:
                Notify(listener.bannerLoaded);
                break;
        }
    }
    delivering_.clear();
}

}  // namespace Tavrin
