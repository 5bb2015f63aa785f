/*
 * Simulates an ad network with timers instead of real ads. At most one ad is held in shown_, and
 * Update ages it, grants a video once it has run its length, and closes the ad itself when no view
 * is attached. Opens, grants, closes and loads queue in pending_ until Update delivers them to the
 * listener, while a refused show request reports its failure at once. Remote switches are answered
 * from a map that LoadRemoteConfig can read from a JSON file.
 */
#include "game/services/LocalAdNetwork.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/RegularFile.h"

namespace Tavrin {
namespace {
// Calling an empty std::function throws, and the ad front end resets the whole listener when it is
// destroyed.
void Notify(const std::function<void()>& notification) {
    if (notification) notification();
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(AdAvailability availability, std::map<std::string, bool> remoteValues)
    : availability_(availability), remoteValues_(std::move(remoteValues)) {
    // Under Slow the first video is ready kSlowLoadSeconds after construction; lowering the flag
    // lets Update announce it then.
    if (availability_ == AdAvailability::Slow) {
        videoLoadedAt_ = engine::Time::time + kSlowLoadSeconds;
        videoLoadAnnounced_ = false;
    }
}

std::map<std::string, bool> LocalAdNetwork::LoadRemoteConfig(const std::filesystem::path& file) {
    std::map<std::string, bool> values;
    engine::RegularFile in = engine::RegularFile::Open(file, engine::RegularFile::Mode::Read);
    const std::optional<std::string> text = in.ReadAll();
    if (!text) {
        // A missing file passes silently, other read failures are logged. Both return an empty
        // map, so RemoteBool gives the caller's default.
        if (!in.missing())
            engine::Log::Warning("ads: cannot read ", file.string(), " (", in.error(),
                                 "); remote switches keep their defaults");
        return values;
    }
    const nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
    if (!config.is_object()) {
        engine::Log::Warning("ads: ", file.string(),
                             " is not a JSON object; remote switches keep their defaults");
        return values;
    }
    for (const auto& [name, value] : config.items()) {
        // Only JSON true and false count: 1 or "true" is skipped with a warning, and the other
        // entries still load.
        if (value.is_boolean())
            values[name] = value.get<bool>();
        else
            engine::Log::Warning("ads: ", file.string(), ": ", name,
                                 " is not true or false; its default holds");
    }
    return values;
}

bool LocalAdNetwork::isInterstitialReady() {
    return availability_ != AdAvailability::None && shown_.kind == ShownAd::Kind::None;
}

void LocalAdNetwork::ShowInterstitial(const std::string& placement) {
    // Overwriting shown_ here would lose the ad on screen and its close report.
    if (shown_.kind != ShownAd::Kind::None) {
        Notify(listener.interstitialFailed);
        return;
    }
    engine::Log::Info("ads: interstitial ", placement, " opens");
    shown_ = {ShownAd::Kind::Interstitial, placement, 0.f, false};
    pending_.push_back(Pending::InterstitialOpened);
}

bool LocalAdNetwork::isRewardedVideoReady() {
    switch (availability_) {
        case AdAvailability::Ready:
            return shown_.kind == ShownAd::Kind::None;
        case AdAvailability::None:
            return false;
        case AdAvailability::Slow:
            return shown_.kind == ShownAd::Kind::None && engine::Time::time >= videoLoadedAt_;
    }
    return false;
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placement) {
    if (!isRewardedVideoReady()) {
        Notify(listener.rewardedVideoFailed);
        return;
    }
    engine::Log::Info("ads: rewarded video ", placement, " opens");
    shown_ = {ShownAd::Kind::RewardedVideo, placement, 0.f, false};
}

void LocalAdNetwork::LoadBanner() {
    // With None nothing is queued, so bannerLoaded is not called.
    if (availability_ != AdAvailability::None) pending_.push_back(Pending::BannerLoaded);
}

void LocalAdNetwork::ShowBanner() {
    isBannerShown_ = true;
    engine::Log::Info("ads: banner shown");
}

void LocalAdNetwork::HideBanner() {
    isBannerShown_ = false;
    engine::Log::Info("ads: banner hidden");
}

bool LocalAdNetwork::RemoteBool(const std::string& name, bool defaultValue) {
    const auto found = remoteValues_.find(name);
    return found != remoteValues_.end() ? found->second : defaultValue;
}

bool LocalAdNetwork::canClose() const {
    switch (shown_.kind) {
        case ShownAd::Kind::None:
            return false;
        case ShownAd::Kind::Interstitial:
            return shown_.elapsed >= kInterstitialCloseSeconds;
        case ShownAd::Kind::RewardedVideo:
            // A video can be closed at any moment; whether it pays depends on granted, not on
            // closing.
            return true;
    }
    return false;
}

int LocalAdNetwork::secondsLeft() const {
    const float length =
        shown_.kind == ShownAd::Kind::RewardedVideo ? kVideoSeconds : kInterstitialCloseSeconds;
    // Rounds up, so 0.2 s left reads as 1, and stays at 0 once elapsed passes the length.
    return std::max(0, static_cast<int>(std::ceil(length - shown_.elapsed)));
}

void LocalAdNetwork::Close() {
    if (!canClose()) return;
    // Read now because shown_ is cleared before the reload check below needs the kind.
    const bool video = shown_.kind == ShownAd::Kind::RewardedVideo;
    engine::Log::Info("ads: ", shown_.placement,
                      video && !shown_.granted ? " closed early, nothing granted" : " closed");
    pending_.push_back(video ? Pending::VideoClosed : Pending::InterstitialClosed);
    shown_ = {};
    // The next slow load starts when the video closes, not when it opens.
    if (video && availability_ == AdAvailability::Slow) {
        videoLoadedAt_ = engine::Time::time + kSlowLoadSeconds;
        videoLoadAnnounced_ = false;
    }
}

void LocalAdNetwork::Update() {
    if (shown_.kind != ShownAd::Kind::None) {
        shown_.elapsed += engine::Time::deltaTime;
        if (shown_.kind == ShownAd::Kind::RewardedVideo && !shown_.granted &&
            shown_.elapsed >= kVideoSeconds) {
            // Marks the video as paid so that later frames do not queue a second grant while it
            // stays open.
            shown_.granted = true;
            pending_.push_back(Pending::VideoGranted);
        }
        const bool finished = shown_.kind == ShownAd::Kind::Interstitial || shown_.granted;
        // Runs after the grant is queued, so a video that ends and closes in one frame reports
        // granted first, then closed. An unattended video waits for its grant, an interstitial
        // only for canClose.
        if (!viewAttached_ && finished && canClose()) Close();
    }
    if (!videoLoadAnnounced_ && engine::Time::time >= videoLoadedAt_) {
        videoLoadAnnounced_ = true;
        pending_.push_back(Pending::VideoAvailable);
    }
    if (pending_.empty()) return;
    // A notification may ask for the next ad; what that one reports waits for the next frame.
    delivering_.swap(pending_);
    // Callbacks may push into pending_ during this loop; walking a separate container keeps the
    // iteration valid.
    for (Pending event : delivering_) {
        switch (event) {
            case Pending::InterstitialOpened:
                Notify(listener.interstitialOpened);
                break;
            case Pending::InterstitialClosed:
                Notify(listener.interstitialClosed);
                break;
            case Pending::VideoGranted:
                engine::Log::Info("ads: rewarded video granted");
                Notify(listener.rewardedVideoGranted);
                break;
            case Pending::VideoClosed:
                Notify(listener.rewardedVideoClosed);
                break;
            case Pending::BannerLoaded:
                isBannerLoaded_ = true;
                Notify(listener.bannerLoaded);
                break;
            case Pending::VideoAvailable:
                if (listener.rewardedVideoAvailabilityChanged)
                    listener.rewardedVideoAvailabilityChanged(true);
                break;
        }
    }
    // Must be empty before the next swap, or these events would return to pending_ and be
    // delivered again.
    delivering_.clear();
}

}  // namespace Tavrin
