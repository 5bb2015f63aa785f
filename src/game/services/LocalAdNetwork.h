#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/services/AdNetwork.h"

namespace Tavrin {

/// How the desktop ad network answers: every ad ready, none at all, or a rewarded video that takes a while to
/// load (at start-up and again after each one shown).
enum class AdAvailability { Ready, None, Slow };

/// The ad on screen, for the view that draws it.
struct ShownAd {
    enum class Kind { None, Interstitial, RewardedVideo };
    Kind kind = Kind::None;
    std::string placement;
    /// Game seconds since it opened.
    float elapsed = 0.f;
    /// A rewarded video watched to its end.
    bool granted = false;
};

/// The desktop ad network. An ad is a full-screen overlay drawn by the game: a rewarded video runs a 5 s
/// countdown and is granted only when it ends, so closing it early pays nothing; an interstitial can be
/// closed after 2 s. Without a view attached (a run with no interface) ads finish on their own when closable.
/// The banner loads in the frame after it is asked for; remote switches come from a local remote-config file.
class LocalAdNetwork : public AdNetwork {
  public:
    static constexpr float kVideoSeconds = 5.f;
    static constexpr float kInterstitialCloseSeconds = 2.f;
    /// How long a video takes to load in the slow mode.
    static constexpr float kSlowLoadSeconds = 8.f;
    /// The remote-config file in the data folder.
    static constexpr const char* kRemoteConfigFile = "remote-config.json";

    explicit LocalAdNetwork(AdAvailability availability = AdAvailability::Ready,
                            std::map<std::string, bool> remoteValues = {});

    /// The switches of a remote-config file: a JSON object of booleans. A missing file gives none; a broken
    /// file or value is logged and left out, so the game's default holds.
    static std::map<std::string, bool> LoadRemoteConfig(const std::filesystem::path& file);

    bool isInterstitialReady() override;
    void ShowInterstitial(const std::string& placement) override;
    bool isRewardedVideoReady() override;
    void ShowRewardedVideo(const std::string& placement) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool RemoteBool(const std::string& name, bool defaultValue) override;
    void Update() override;

    const ShownAd& shown() const { return shown_; }
    /// Whether the ad on screen may be closed now: a video at any time, an interstitial after 2 s.
    bool canClose() const;
    /// Whole seconds of the countdown still to run, rounded up.
    int secondsLeft() const;
    /// The viewer closes the ad on screen; a video closed before its end is not granted.
    void Close();
    /// A view that draws the ads and lets the user close them; without one, ads close themselves.
    void SetViewAttached(bool attached) { viewAttached_ = attached; }
    bool isBannerShown() const { return isBannerShown_; }
    bool isBannerLoaded() const { return isBannerLoaded_; }

  private:
    enum class Pending {
        InterstitialOpened,
        InterstitialClosed,
        VideoGranted,
        VideoClosed,
        BannerLoaded,
        VideoAvailable
    };

    AdAvailability availability_;
    std::map<std::string, bool> remoteValues_;
    ShownAd shown_;
    /// Game time at which a slow video is loaded.
    float videoLoadedAt_ = 0.f;
    bool videoLoadAnnounced_ = true;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    bool isBannerShown_ = false;
    bool isBannerLoaded_ = false;
    bool viewAttached_ = false;
};

}  // namespace Tavrin
