/*
 * Builds an achievement row and keeps its look in step with the achievement it points at. Create
 * makes all the parts once, SetAchievement binds the data, and Refresh draws it; until a Refresh,
 * a new binding does not show. Taps reach ButtonHandler, which either claims at once or asks for a
 * video, and both ways end in ClaimHandler. Payment itself is left to the collect callback or,
 * without one, to the list's controller.
 */
#include "game/ui/screens/AchievementListItem.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Texts.h"
#include "game/meta/Achievement.h"
#include "game/meta/AchievementType.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/screens/AchievementController.h"

namespace Tavrin {

namespace {

constexpr float kRowWidth = 940.f;

// Places a box by its left edge and vertical centre, measured from the parent's top left corner.
// For example, size 150 x 150 at {20, -95} covers x from 20 to 170 and y from -20 to -170, which
// centres it in a row 190 high.
engine::RectDef TopLeft(glm::vec2 size, glm::vec2 position) {
    return {.size = size,
            .position = position,
            .anchorMin = {0.f, 1.f},
            .anchorMax = {0.f, 1.f},
            .pivot = {0.f, 0.5f}};
}

}  // namespace

AchievementListItem& AchievementListItem::Create(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root =
        Widgets::CreateRect(scene, "AchievementListItem", parent, ScreenKit::TopRow({kRowWidth, 190.f}, 0.f));
    AchievementListItem& item = root.gameObject().AddComponent<AchievementListItem>();
    engine::Transform* row = &root.transform();
    item.backgrounds[0] = &Widgets::CreateImage(scene, "Background", row,
                                                {.rect = ScreenKit::TopRow({kRowWidth, 190.f}, 0.f),
                                                 .sprite = "panel",
                                                 .color = ScreenKit::kRowColor,
                                                 .type = engine::ImageType::Sliced,
                                                 .raycastTarget = false})
                               .gameObject();
    // Both backgrounds exist from the start and Refresh shows one of them. The heights of 190 and
    // 310 are each 16 less than the list's itemHeight and expandedItemHeight, which leaves the gap
    // between rows; change them together.
    item.backgrounds[1] = &Widgets::CreateImage(scene, "ClaimableBackground", row,
                                                {.rect = ScreenKit::TopRow({kRowWidth, 310.f}, 0.f),
                                                 .sprite = "panel",
                                                 .color = {0.42f, 0.36f, 0.18f, 1.f},
                                                 .type = engine::ImageType::Sliced,
                                                 .raycastTarget = false})
                               .gameObject();
    Widgets::CreateImage(scene, "IconBackground", row,
                         {.rect = TopLeft({150.f, 150.f}, {20.f, -95.f}),
                          .sprite = "circle",
                          .color = {1.f, 1.f, 1.f, 0.14f},
                          .raycastTarget = false});
    item.icon = &ScreenKit::Icon(scene, "Icon", row, TopLeft({136.f, 136.f}, {27.f, -95.f}), "");
    item.titleTxt = &ScreenKit::Label(scene, "TitleTxt", row, TopLeft({520.f, 60.f}, {190.f, -42.f}), "",
                                      46.f, glm::vec4(1.f), engine::TextAlign::MiddleLeft);
    item.missionTxt = &ScreenKit::Label(scene, "MissionTxt", row, TopLeft({520.f, 50.f}, {190.f, -94.f}), "",
                                        34.f, ScreenKit::kMuted, engine::TextAlign::MiddleLeft);
    // The bar takes its width from barWidth, the same value Refresh scales the fill by, so full
    // progress fills it exactly.
    engine::Image& bar = Widgets::CreateImage(scene, "ProgressBar", row,
                                              {.rect = TopLeft({item.barWidth, 40.f}, {190.f, -148.f}),
                                               .sprite = "bar",
                                               .color = {0.08f, 0.1f, 0.18f, 1.f},
                                               .type = engine::ImageType::Sliced,
                                               .raycastTarget = false});
    // Anchor and pivot sit on the bar's left edge, so changing the width alone makes the fill grow
    // to the right. It starts at zero width until the first Refresh.
    item.barFill = &Widgets::CreateImage(scene, "Fill", &bar.transform(),
                                         {.rect = {.size = {0.f, 40.f},
                                                   .anchorMin = {0.f, 0.5f},
                                                   .anchorMax = {0.f, 0.5f},
                                                   .pivot = {0.f, 0.5f}},
                                          .sprite = "bar",
                                          .type = engine::ImageType::Sliced,
                                          .raycastTarget = false});
    item.progressBar = item.barFill->rectTransform();
    item.targetTxt =
        &ScreenKit::Label(scene, "TargetTxt", &bar.transform(), engine::RectDef::Stretch(), "", 30.f);
    item.earningIcon =
        &ScreenKit::Icon(scene, "EarningIcon", row, TopLeft({100.f, 100.f}, {700.f, -80.f}), "");
    item.earningTxt = &ScreenKit::Label(scene, "EarningTxt", row, TopLeft({200.f, 60.f}, {700.f, -150.f}), "",
                                        42.f, ScreenKit::kGold);
    // Narrows the text box to the icon's width: with the pivot on the left, both now span x from
    // 700 to 800 and share a centre line.
    item.earningTxt->rectTransform()->SetSizeDelta({100.f, 60.f});

    engine::RectTransform& buttons =
        Widgets::CreateRect(scene, "Buttons", row, ScreenKit::TopRow({kRowWidth, 110.f}, -190.f));
    item.buttonContainer = &buttons.gameObject();
    item.claimBtn =
        &ScreenKit::Button(scene, "ClaimBtn", &buttons.transform(),
                           {.size = {380.f, 100.f}, .position = {-210.f, 0.f}}, "achievements.claim");
    item.claimRVBtn = &ScreenKit::Button(scene, "ClaimRVBtn", &buttons.transform(),
                                         {.size = {380.f, 100.f}, .position = {210.f, 0.f}},
                                         "achievements.claimVideo", "btn_orange");
    ScreenKit::Icon(scene, "Video", &item.claimRVBtn->transform(),
                    {.size = {70.f, 70.f}, .position = {-120.f, 0.f}}, "video");
    item.bounce = &ScreenKit::AddBounce(item.claimBtn->gameObject());
    // The listeners hold a reference to the row's component. The buttons are children of the row.
    for (engine::Button* b : {item.claimBtn, item.claimRVBtn})
        b->AddListener([&item](engine::Button& sender) { item.ButtonHandler(sender); });
    return item;
}

// The type's title and pictures are copied into meta_ here, but nothing is redrawn. If the row was
// refreshed before, Refresh(true) is needed to show the new title and icons. Passing null leaves
// meta_ as it was, and Refresh and the claim handlers then return early.
void AchievementListItem::SetAchievement(Achievement* value) {
    achievement_ = value;
    if (achievement_ && Gamification::Instance)
        meta_ = Gamification::Instance->gameSettings().metadata.GetAchievementMeta(achievement_->type);
}

// Redraws whatever can change with the level every time, and the title and pictures only on the
// first call or on request. Without an achievement it returns before touching anything, so the
// next call still counts as the first.
void AchievementListItem::Refresh(bool refreshMeta) {
    if (!achievement_) return;
    const Achievement& a = *achievement_;
    const int64_t target = a.target();
    const bool claimable = a.canClaim();
    // The count is held between 0 and the target: 12 of 10 shows as "10/10". The inner max is
    // needed because std::clamp requires its upper bound not to be below the lower one.
    if (targetTxt)
        targetTxt->SetText(
            std::to_string(std::clamp<int64_t>(a.levelCount, 0, std::max<int64_t>(target, 0))) + "/" +
            std::to_string(target));
    // progress() is used as a share of the full width: 0.5 gives 220 of 440.
    if (progressBar) progressBar->SetWidth(a.progress() * barWidth);
    if (backgrounds[0]) backgrounds[0]->SetActive(!claimable);
    if (backgrounds[1]) backgrounds[1]->SetActive(claimable);
    if (buttonContainer) buttonContainer->SetActive(claimable);
    for (engine::Button* button : {claimBtn, claimRVBtn})
        if (button) button->SetInteractable(claimable);
    ScreenKit::SetBouncing(bounce, claimable);
    if (missionTxt) {
        // What to do for the next level, until it is done.
        const std::string level = std::to_string(a.level);
        const std::string task = "achievements.task." + AchievementTypeName(a.type);
        // The function captures copies, so text it produces later does not depend on the row or
        // the achievement. A change of level shows only once another Refresh hands over a new
        // function.
        LocalText::Show(*missionTxt, [level, claimable, task, target] {
            return claimable ? Texts::Format("achievements.missionDone", {{"n", level}})
                             : Texts::Count(task, target);
        });
    }
    if (earningTxt) earningTxt->SetText(std::to_string(a.awardAmount()));
    if (!didRefresh_ || refreshMeta) {
        if (titleTxt) LocalText::Show(*titleTxt, meta_.title);
        if (icon) icon->SetSprite(meta_.icon);
        if (earningIcon) earningIcon->SetSprite(meta_.earning);
    }
    // Picked on the first refresh only, so refreshMeta does not change the fill's picture or
    // colour.
    if (!didRefresh_ && barFill) {
        const bool cards = a.awardType() == AchievementAward::Card;
        // The fill's picture carries its colour; without it the plain bar takes the award's colour.
        if (!barFill->SetSprite(barFillSprites[cards ? 1 : 0]))
            barFill->color = cards ? glm::vec4(0.3f, 0.7f, 1.f, 1.f) : glm::vec4(0.9f, 0.35f, 0.95f, 1.f);
    }
    didRefresh_ = true;
}

// Does the claim for both the plain button and the finished video. The canClaim check matters for
// the video, whose answer arrives later, when the achievement may have changed.
void AchievementListItem::ClaimHandler(bool isMultiplied) {
    if (!achievement_ || !achievement_->canClaim()) return;
    // The award starts from its icon, or from the row itself when there is no icon.
    const glm::vec3 from = earningIcon ? earningIcon->transform().position() : transform().position();
    // The row's own callback wins over the list, so a claim is paid through one route only. The
    // multiplier is 2 after a video and 1 otherwise.
    if (collect)
        collect(*achievement_, from, isMultiplied ? 2 : 1);
    else if (controller)
        controller->CollectAchievementAward(*achievement_, from, isMultiplied ? 2 : 1);
    // The texts and bar stay on the finished task; turning the buttons off blocks another tap.
    if (!refreshOnClaim) {
        for (engine::Button* button : {claimBtn, claimRVBtn})
            if (button) button->SetInteractable(false);
        return;
    }
    Refresh(false);
    // After the claim the row may no longer be claimable and so become shorter, which means the
    // rows below have to move up.
    if (controller) controller->UpdateContentHeight();
}

// Tells the buttons apart by address. The video button pays nothing here: it only asks, and in the
// list the doubled claim comes back through the controller's AdEventHandler.
void AchievementListItem::ButtonHandler(engine::Button& sender) {
    if (!achievement_) return;
    if (&sender == claimBtn) {
        ClaimHandler(false);
    } else if (&sender == claimRVBtn) {
        // The video shows this achievement's own award.
        if (AdController::Instance) AdController::Instance->nextRewardIcon = meta_.earning;
        if (requestVideo)
            requestVideo(achievement_->type);
        else if (controller)
            controller->RequestVideoClaim(achievement_->type);
    }
}

}  // namespace Tavrin
