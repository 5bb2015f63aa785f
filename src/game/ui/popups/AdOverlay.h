#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

class LocalAdNetwork;

/// What the desktop ad network shows: a full-screen ad over everything (a short animated clip with its
/// countdown and a close button; a rewarded video closed before its countdown ends pays nothing) and the
/// banner strip along the bottom of the canvas while the banner is on.
class AdOverlay : public engine::Component {
  public:
    static constexpr const char* kCloseButton = "AdCloseBtn";
    /// Height of the banner strip in canvas units; screens keep their controls above it.
    static constexpr float kBannerHeight = 160.f;

    /// Canvas units the banner takes from the bottom of the screen now: its height while it is on, else 0.
    static float BannerCover();

    /// Builds the overlay as the last child of the canvas, so it covers every screen.
    static AdOverlay& Build(engine::Scene& scene, engine::Transform* canvas);

    engine::ObjectRef<engine::GameObject> screen;
    engine::ObjectRef<engine::GameObject> banner;
    engine::ObjectRef<engine::Button> closeBtn;
    engine::ObjectRef<engine::Text> titleTxt;
    engine::ObjectRef<engine::Text> countdownTxt;
    engine::ObjectRef<engine::Image> progress;
    engine::ObjectRef<engine::RectTransform> clipIcon;

    /// The picture of what an ad pays, by its placement: a rewarded video shows its own reward, an
    /// interstitial the game's coin.
    static const char* RewardIcon(const std::string& placement);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    LocalAdNetwork* Network() const;

    int shownCountdown_ = -1;
    const char* shownIcon_ = nullptr;
    bool shownGranted_ = false;
};

}  // namespace Tavrin
