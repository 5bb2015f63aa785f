/*
 * Draws the ads of the local network, a full-screen ad and a banner strip, and sends the close tap
 * back to it. Build creates both parts hidden and fills the references. From then on Update polls
 * the network each frame and mirrors its state onto the widgets, so nothing here decides when an
 * ad starts, pays or ends. Awake and OnDestroy tell the network whether a view is attached. With
 * another kind of network current, the lookup gives null and both parts stay hidden.
 */
#include "game/ui/popups/AdOverlay.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Texts.h"
#include "game/services/AdController.h"
#include "game/services/AdNetwork.h"
#include "game/services/LocalAdNetwork.h"
#include "game/ui/kit/LocalText.h"

namespace Tavrin {
namespace {

// Switches the object on or off just when its own active flag differs, so Update can call this
// each frame without repeating SetActive. A null object is ignored.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Follows the controller's canShowBanner, while Update shows the strip by the network's own banner
// flags. Without a controller the cover is 0, so a layout can ask before ads are set up.
float AdOverlay::BannerCover() {
    return AdController::Instance && AdController::Instance->canShowBanner ? kBannerHeight : 0.f;
}

AdOverlay& AdOverlay::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = Widgets::CreateRect(scene, "AdOverlay", canvas, engine::RectDef::Stretch());
    // Awake hooks up the close button just when closeBtn is already set, so it has to run after
    // the assignments further down in this method.
    AdOverlay& overlay = root.gameObject().AddComponent<AdOverlay>();

    // The banner: a strip along the bottom edge that takes the taps on it, as a phone's banner does.
    engine::Image& banner = Widgets::CreateImage(scene, "AdBanner", &root.transform(),
                                                 {.rect = {.size = {0.f, kBannerHeight},
                                                           .anchorMin = {0.f, 0.f},
                                                           .anchorMax = {1.f, 0.f},
                                                           .pivot = {0.5f, 0.f}},
                                                  .color = {0.1f, 0.12f, 0.2f, 0.96f}});
    Widgets::CreateImage(scene, "AdBannerIcon", &banner.transform(),
                         {.rect = {.size = {110.f, 110.f},
                                   .position = {90.f, 0.f},
                                   .anchorMin = {0.f, 0.5f},
                                   .anchorMax = {0.f, 0.5f}},
                          .sprite = "gem",
                          .raycastTarget = false});
    Widgets::CreateText(scene, "AdBannerTxt", &banner.transform(),
                        {.rect = engine::RectDef::Stretch(10.f), .textId = "ad.banner", .fontSize = 40.f});
    overlay.banner = &banner.gameObject();
    // Both parts start hidden, and Update switches them on once the network reports a banner or an
    // ad.
    banner.gameObject().SetActive(false);

    // The full-screen ad: it takes every touch, so nothing under it reacts while it plays.
    engine::Image& screen =
        Widgets::CreateImage(scene, "AdScreen", &root.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.02f, 0.03f, 0.06f, 0.97f}});
    engine::Transform* body = &screen.transform();
    engine::Image& clip = Widgets::CreateImage(scene, "AdClip", body,
                                               {.rect = {.size = {900.f, 900.f}, .position = {0.f, 120.f}},
                                                .sprite = "panel",
                                                .color = {0.36f, 0.62f, 0.98f, 1.f},
                                                .type = engine::ImageType::Sliced,
                                                .raycastTarget = false});
    overlay.clipIcon = Widgets::CreateImage(scene, "AdClipIcon", &clip.transform(),
                                            {.rect = {.size = {300.f, 300.f}, .position = {0.f, 60.f}},
                                             .sprite = "gold",
                                             .raycastTarget = false})
                           .rectTransform();
    // Made without a text id because the title depends on the kind of ad, which Update knows once
    // one is showing.
    overlay.titleTxt =
        &Widgets::CreateText(scene, "AdTitleTxt", &clip.transform(),
                             {.rect = {.size = {840.f, 160.f}, .position = {0.f, 330.f}}, .fontSize = 60.f});
    Widgets::CreateText(
        scene, "AdClipTxt", &clip.transform(),
        {.rect = {.size = {840.f, 200.f}, .position = {0.f, -260.f}}, .textId = "ad.clip", .fontSize = 72.f});
    engine::Image& track = Widgets::CreateImage(scene, "AdProgressTrack", body,
                                                {.rect = {.size = {900.f, 36.f}, .position = {0.f, -420.f}},
                                                 .color = {1.f, 1.f, 1.f, 0.18f},
                                                 .raycastTarget = false});
    // The fill starts empty, and Update drives it from 0 to 1 over the length of the ad.
    overlay.progress = &Widgets::CreateImage(scene, "AdProgress", &track.transform(),
                                             {.rect = engine::RectDef::Stretch(),
                                              .color = {1.f, 0.84f, 0.29f, 1.f},
                                              .type = engine::ImageType::Filled,
                                              .fillAmount = 0.f,
                                              .raycastTarget = false});
    overlay.countdownTxt =
        &Widgets::CreateText(scene, "AdCountdownTxt", body,
                             {.rect = {.size = {900.f, 140.f}, .position = {0.f, -530.f}}, .fontSize = 56.f});
    // Anchored to the top right corner, so the offsets of 90 to the left and 150 down hold at any
    // canvas size.
    overlay.closeBtn = &Widgets::CreateButton(scene, kCloseButton, body,
                                              {.rect = {.size = {130.f, 130.f},
                                                        .position = {-90.f, -150.f},
                                                        .anchorMin = {1.f, 1.f},
                                                        .anchorMax = {1.f, 1.f}},
                                               .sprite = "close",
                                               .type = engine::ImageType::Simple});
    overlay.screen = &screen.gameObject();
    screen.gameObject().SetActive(false);
    return overlay;
}

// Cuts the common prefix off the placement and compares the rest with the type names. The prefix
// followed by the name of CardPurchase gives "card"; a placement without the prefix, or with an
// unlisted purpose, falls back to "gold". The results are string literals, so the pointers stay
// valid for Update to keep.
const char* AdOverlay::RewardIcon(const std::string& placement) {
    static const std::pair<RewardVideoType, const char*> kIcons[] = {
        {RewardVideoType::GoldMultiplier, "gold"},   {RewardVideoType::GemMultiplier, "gem"},
        {RewardVideoType::CardPurchase, "card"},     {RewardVideoType::AchievementClaim, "gift"},
        {RewardVideoType::DailyRewardClaim, "gift"}, {RewardVideoType::RubyMultiplier, "ruby"},
    };
    const std::string_view prefix = AdController::kRewardVideoPlacement;
    if (!placement.starts_with(prefix)) return "gold";
    const std::string_view purpose = std::string_view(placement).substr(prefix.size());
    for (const auto& [type, icon] : kIcons)
        if (purpose == RewardVideoTypeName(type)) return icon;
    return "gold";
}

// The cast gives null when the current network is of another type, so callers have to test the
// result. It is looked up anew at each call rather than kept, so a network replaced in the
// meantime is noticed.
LocalAdNetwork* AdOverlay::Network() const {
    return dynamic_cast<LocalAdNetwork*>(&AdNetwork::Current());
}

// Attaches the view to the network and wires the close button. The listener asks for the network
// at the time of the tap, so it holds no pointer to one.
void AdOverlay::Awake() {
    if (LocalAdNetwork* network = Network()) network->SetViewAttached(true);
    if (closeBtn)
        closeBtn->AddListener([this](engine::Button&) {
            if (LocalAdNetwork* network = Network()) network->Close();
        });
}

void AdOverlay::OnDestroy() {
    if (LocalAdNetwork* network = Network()) network->SetViewAttached(false);
}

// Copies the network's state onto the widgets in three steps: visibility of both parts, then the
// picture, progress and motion that change each frame, and last the texts, which are skipped while
// they would stay the same.
void AdOverlay::Update() {
    LocalAdNetwork* network = Network();
    const ShownAd* ad = network ? &network->shown() : nullptr;
    SetShown(banner, network && network->isBannerShown() && network->isBannerLoaded());
    // True just when there is a network and it has an ad, so the code after the early return uses
    // both pointers without further tests.
    const bool showing = ad && ad->kind != ShownAd::Kind::None;
    SetShown(screen, showing);
    if (!showing) {
        // Forgets what the last ad showed, so the next one sets its sprite and writes its texts in
        // its first frame, even if it starts at the same countdown. This relies on secondsLeft not
        // returning -1.
        shownCountdown_ = -1;
        shownIcon_ = nullptr;
        return;
    }
    const bool video = ad->kind == ShownAd::Kind::RewardedVideo;
    // A video shows what it pays: the picture its screen named, else its purpose's.
    const std::string* named =
        video && AdController::Instance && !AdController::Instance->shownRewardIcon.empty()
            ? &AdController::Instance->shownRewardIcon
            : nullptr;
    if (const char* icon = named ? named->c_str() : RewardIcon(ad->placement); icon != shownIcon_) {
        shownIcon_ = icon;
        if (auto* image = clipIcon->gameObject().GetComponent<engine::Image>()) image->SetSprite(icon);
    }
    // The network decides when closing is allowed, so the button appears and disappears with its
    // answer.
    SetShown(&closeBtn->gameObject(), network->canClose());
    const float length = video ? LocalAdNetwork::kVideoSeconds : LocalAdNetwork::kInterstitialCloseSeconds;
    // Elapsed time can run past the length, as when an interstitial stays open after it may be
    // closed, so the fill is capped. Half the length gives 0.5, twice the length still gives 1.
    progress->fillAmount = std::min(1.f, ad->elapsed / length);
    // The clip: a coin that bobs and breathes while the ad plays.
    const float t = ad->elapsed;
    // The icon swings 220 units to either side while its height bounces between 60 and 150. The
    // vertical sine runs twice as fast, so it touches down at the centre and at both ends. At
    // about 0.37 s it is at its top, 150, and some 156 to the right.
    clipIcon->SetAnchoredPosition({std::sin(t * 2.1f) * 220.f, 60.f + std::fabs(std::sin(t * 4.2f)) * 90.f});
    // The scale swings between 0.88 and 1.12.
    const float pulse = 1.f + 0.12f * std::sin(t * 6.f);
    clipIcon->transform().SetLocalScale({pulse, pulse, 1.f});
    // Texts change once a second at most.
    const int countdown = network->secondsLeft();
    // The granted flag is compared too, since the reward can be granted while the countdown keeps
    // its number, and the text has to change then.
    if (countdown == shownCountdown_ && ad->granted == shownGranted_) return;
    shownCountdown_ = countdown;
    shownGranted_ = ad->granted;
    LocalText::Show(*titleTxt, video ? "ad.videoTitle" : "ad.title");
    const bool granted = ad->granted;
    // The values are captured by copy, so the text function does not depend on the ad or on this
    // frame's locals.
    LocalText::Show(*countdownTxt, [video, granted, countdown] {
        if (video) return granted ? Texts::Get("ad.granted") : Texts::Count("ad.videoCountdown", countdown);
        // An interstitial with 3 seconds left shows the countdown text with 3, and at 0 the plain
        // close text.
        return countdown > 0 ? Texts::Count("ad.closeIn", countdown) : Texts::Get("ad.close");
    });
}

}  // namespace Tavrin
