/*
 * Assembles a bar of texts, a progress fill and a bonus icon under one root, and provides the
 * setters that change it. Build measures the default sizes at its end, and Awake measures them
 * again and empties the fill. Showing a bonus widens the background and hiding it restores the
 * measured size, so the defaults must not be taken while a bonus is on. CanvasBounds reports the
 * area the bar covers, and KeepClear turns a distance into opacity and visibility.
 */
#include "game/ui/hud/PowerBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Widgets.h"
#include "game/ui/hud/HudStyle.h"

namespace Tavrin {

PowerBar& PowerBar::Build(engine::Scene& scene, engine::Transform* parent, const std::string& name) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = Widgets::CreateRect(scene, name, parent, {.size = {200.f, 90.f}});
    PowerBar& bar = root.gameObject().AddComponent<PowerBar>();
    bar.group_ = &root.gameObject().AddComponent<engine::CanvasGroup>();
    // Set on the group so that it covers the texts too, which are created without switching off
    // their own raycast target.
    bar.group_->blocksRaycasts = false;
    bar.nicknameTxt = &Widgets::CreateText(scene, "NicknameTxt", &root.transform(),
                                           {.rect = {.size = {320.f, 44.f}, .position = {0.f, 40.f}},
                                            .fontSize = 34.f,
                                            .wrap = false,
                                            .outline = kArenaTextOutline});
    // The background grows to the right when the bonus icon shows, so it hangs from its left edge.
    engine::Image& background =
        Widgets::CreateImage(scene, "Background", &root.transform(),
                             {.rect = {.size = {118.f, 40.f}, .position = {-59.f, 0.f}, .pivot = {0.f, 0.5f}},
                              .color = {0.1f, 0.12f, 0.18f, 0.8f},
                              .raycastTarget = false});
    // With its left edge at -59 and a width of 118 the background is centred on the bar. At the
    // bonus width of 154 the left edge stays and the right one moves out by 36.
    bar.background = background.gameObject().GetComponent<engine::RectTransform>();
    engine::Image& fill = Widgets::CreateImage(scene, "Fill", &background.transform(),
                                               {.rect = {.size = {0.f, 32.f},
                                                         .position = {4.f, 0.f},
                                                         .anchorMin = {0.f, 0.5f},
                                                         .anchorMax = {0.f, 0.5f},
                                                         .pivot = {0.f, 0.5f}},
                                                .color = {0.35f, 0.85f, 0.35f, 1.f},
                                                .raycastTarget = false});
    bar.fill = fill.gameObject().GetComponent<engine::RectTransform>();
    // Anchored to the left edge at 59, half of the normal width, so the label does not move when
    // the background widens.
    bar.collectionsTxt = &Widgets::CreateText(scene, "CollectionsTxt", &background.transform(),
                                              {.rect = {.size = {110.f, 36.f},
                                                        .position = {59.f, 0.f},
                                                        .anchorMin = {0.f, 0.5f},
                                                        .anchorMax = {0.f, 0.5f}},
                                               .fontSize = 24.f,
                                               .wrap = false,
                                               .outline = kArenaTextOutline});
    bar.leveltTxt = &Widgets::CreateText(scene, "LevelTxt", &root.transform(),
                                         {.rect = {.size = {48.f, 48.f}, .position = {-86.f, 0.f}},
                                          .fontSize = 40.f,
                                          .color = {1.f, 0.9f, 0.1f, 1.f},
                                          .outline = kArenaTextOutline});

    // The icon hangs from the right edge. In the widened background its centre is at 154 - 22 =
    // 132 and it spans 116 to 148, just clear of a full fill, which ends at 4 + 109 = 113.
    engine::RectTransform& icon = Widgets::CreateRect(
        scene, "BonusIcon", &background.transform(),
        {.size = {32.f, 32.f}, .position = {-22.f, 0.f}, .anchorMin = {1.f, 0.5f}, .anchorMax = {1.f, 0.5f}});
    bar.bonusIcon = &icon.gameObject();
    bar.bonusIconImages[0] = &Widgets::CreateImage(
        scene, "BonusIconShade", &icon.transform(),
        {.rect = engine::RectDef::Stretch(), .color = {0.3f, 0.3f, 0.3f, 1.f}, .raycastTarget = false});
    // The mask shrinks from the top as the bonus runs out, uncovering the shaded picture.
    engine::RectTransform& mask =
        Widgets::CreateRect(scene, "BonusIconMask", &icon.transform(),
                            {.size = {32.f, 32.f}, .position = {0.f, -16.f}, .pivot = {0.5f, 0.f}});
    bar.bonusIconMask = &mask;
    // Fixed in size and anchored to the mask's bottom edge, so the picture neither shrinks nor
    // moves when the mask's height changes.
    bar.bonusIconImages[1] = &Widgets::CreateImage(scene, "BonusIconImage", &mask.transform(),
                                                   {.rect = {.size = {32.f, 32.f},
                                                             .anchorMin = {0.5f, 0.f},
                                                             .anchorMax = {0.5f, 0.f},
                                                             .pivot = {0.5f, 0.f}},
                                                    .raycastTarget = false});
    const engine::SpriteAtlas& atlas = engine::SpriteAtlas::Default();
    // The order has to follow the BonusType values, because ShowBonusIcon looks a sprite up by
    // type - 1.
    bar.bonusIconSprites = {atlas.Find("speed"), atlas.Find("shield")};
    icon.gameObject().SetActive(false);
    // Measured here as well: a bar built hidden wakes only when first shown, and may be set before that.
    bar.MeasureDefaults();
    return bar;
}

void PowerBar::Awake() {
    MeasureDefaults();
    SetFillRate(0.f);
}

// While a bonus is on, the background is 154 wide and the mask may be partly run down. The sizes
// are therefore read only with no bonus set, and an Awake that comes during a bonus keeps the
// values Build measured.
void PowerBar::MeasureDefaults() {
    rt = gameObject().GetComponent<engine::RectTransform>();
    if (background && bonusType_ == BonusType::None) backgroundDefaultSize = background->size();
    if (bonusIconMask && bonusType_ == BonusType::None) bonusIconDefaultSize = bonusIconMask->size();
}

void PowerBar::SetLevel(int level) {
    // The shown level starts at -1, so a first level of 0 is still written. Repeating a level
    // leaves the text alone.
    if (level == shownLevel_ || !leveltTxt) return;
    shownLevel_ = level;
    leveltTxt->SetText(std::to_string(level));
}

void PowerBar::SetCollectionLabel(const std::string& label) {
    if (collectionsTxt) collectionsTxt->SetText(label);
}

void PowerBar::SetNicknameLabel(const std::string& label) {
    if (nicknameTxt) nicknameTxt->SetText(label);
}

void PowerBar::SetPos(glm::vec2 pos) {
    if (rt) rt->SetAnchoredPosition(pos);
}

void PowerBar::SetFillRate(float rate) {
    // Any progress starts at 29 units so that it can be seen: a rate of 0.5 gives 69 and a full
    // bar 109, while 0 or less gives no fill at all. The rate is not clamped, so callers keep it
    // at 1 or below.
    if (fill) fill->SetWidth(rate > 0.f ? rate * kFillSpan + kMinFillWidth : 0.f);
}

void PowerBar::SetBonusType(BonusType type) {
    // Stored before any size changes, so that MeasureDefaults can tell whether the current sizes
    // are the defaults.
    bonusType_ = type;
    if (type == BonusType::None) {
        HideBonusIcon();
        return;
    }
    SetBonusRate(1.f);
    ShowBonusIcon(type);
}

void PowerBar::SetBonusRate(float rate) {
    // Scaled from the default height and not the current one, so repeated calls do not add up: a
    // rate of 0.25 gives 8 of 32 units each time.
    if (bonusIconMask) bonusIconMask->SetSize({bonusIconDefaultSize.x, bonusIconDefaultSize.y * rate});
}

// Changes only what is displayed and leaves bonusType_ alone; SetBonusType keeps the two in step.
void PowerBar::ShowBonusIcon(BonusType type) {
    if (background) background->SetSize({kBonusBackgroundWidth, backgroundDefaultSize.y});
    // A type outside the table gives a null sprite instead of a read past the array, and the icon
    // is switched on all the same.
    const int index = static_cast<int>(type) - 1;
    const engine::Sprite* sprite =
        index >= 0 && index < static_cast<int>(bonusIconSprites.size()) ? bonusIconSprites[index] : nullptr;
    for (engine::Image* image : bonusIconImages)
        if (image) image->SetSprite(sprite);
    if (bonusIconMask) bonusIconMask->SetSize(bonusIconDefaultSize);
    if (bonusIcon) bonusIcon->SetActive(true);
}

void PowerBar::HideBonusIcon() {
    if (background) background->SetSize(backgroundDefaultSize);
    if (bonusIcon) bonusIcon->SetActive(false);
}

// Starts from the root's box and grows it by each part that may reach outside. The nickname's box
// is 320 wide against the root's 200, and the level's begins at -110, 10 units beyond the root's
// left edge. The collections label needs no check, as its box lies within the background.
engine::UiRect PowerBar::CanvasBounds(const engine::Canvas& canvas) const {
    engine::UiRect box = rt ? canvas.CanvasBounds(*rt) : engine::UiRect{};
    glm::vec2 lo = box.min, hi = box.max();
    for (const engine::Text* text : {nicknameTxt, leveltTxt}) {
        // An empty label draws nothing, so its box must not enlarge the bounds.
        if (!text || text->text().empty()) continue;
        if (const auto* r = text->gameObject().GetComponent<engine::RectTransform>()) {
            const engine::UiRect b = canvas.CanvasBounds(*r);
            lo = glm::min(lo, b.min);
            hi = glm::max(hi, b.max());
        }
    }
    if (background) {
        const engine::UiRect b = canvas.CanvasBounds(*background);
        lo = glm::min(lo, b.min);
        hi = glm::max(hi, b.max());
    }
    return engine::UiRect::FromMinMax(lo, hi);
}

void PowerBar::KeepClear(float gap) {
    // A gap of 0 already hides the bar. A gap of 30 shows it at half opacity, and from 60 on it is
    // fully opaque.
    const bool shown = gap > 0.f;
    // This switches off the bar's own object, so bringing it back takes a later call from outside
    // with a positive gap.
    if (gameObject().activeSelf() != shown) gameObject().SetActive(shown);
    if (group_) group_->alpha = std::clamp(gap / kClearFadeGap, 0.f, 1.f);
}

}  // namespace Tavrin
