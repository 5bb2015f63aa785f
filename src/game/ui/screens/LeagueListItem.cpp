/*
 * Draws one league row and handles its selection. Create builds a closed row, and SetIndex ties it
 * to a league and triggers the first Refresh, which decides between the locked and unlocked look.
 * SelectHandler switches the game to the league, has the whole list refreshed, fills the opponent
 * strip and opens the row; DeselectHandler closes it again. The opponent pictures are shared
 * through the controller, so they are fetched anew at each selection, while the list of levels is
 * kept.
 */
#include "game/ui/screens/LeagueListItem.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/screens/LeagueController.h"

namespace Tavrin {

namespace {

constexpr float kRowWidth = 940.f;
/// The opponents' pictures: 341 px drawn at 0.225.
constexpr float kPictureScale = 0.225f;
// One scaled picture width, 341 × 0.225, so the pictures stand edge to edge. Change it together
// with the scale, here and in the controller.
constexpr float kPictureStep = 76.725f;

// With anchor and pivot both at the left middle, x gives the widget's left edge and y its offset
// from the parent's middle line.
engine::RectDef LeftMiddle(glm::vec2 size, glm::vec2 position) {
    return {.size = size,
            .position = position,
            .anchorMin = {0.f, 0.5f},
            .anchorMax = {0.f, 0.5f},
            .pivot = {0.f, 0.5f}};
}

// The trophies of the leagues climb through bronze, silver, gold and crystal every ten leagues.
glm::vec4 TrophyColor(int id) {
    static const glm::vec4 tiers[] = {{0.91f, 0.63f, 0.39f, 1.f},
                                      {0.89f, 0.91f, 0.94f, 1.f},
                                      {1.f, 0.82f, 0.25f, 1.f},
                                      {0.55f, 0.9f, 1.f, 1.f},
                                      {0.85f, 0.55f, 1.f, 1.f}};
    // Integer division keeps ten leagues in a tier: 1 to 10 give 0, 11 gives 1, and from 41 on the
    // last tier stays. The id 0 of a row without an index also truncates to tier 0.
    return tiers[std::min((id - 1) / 10, 4)];
}

}  // namespace

LeagueListItem& LeagueListItem::Create(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root =
        Widgets::CreateRect(scene, "LeagueListItem", parent, ScreenKit::TopRow({kRowWidth, kHeight}, 0.f));
    LeagueListItem& item = root.gameObject().AddComponent<LeagueListItem>();
    engine::Button& select = Widgets::CreateButton(scene, "SelectBtn", &root.transform(),
                                                   {.rect = ScreenKit::TopRow({kRowWidth, kHeight}, 0.f),
                                                    .sprite = "panel",
                                                    .color = ScreenKit::kRowColor});
    item.selectBtn = &select;
    // The select button's own rect is what grows from 144 to 234; the root keeps its height, and
    // the controller makes the room by moving the rows below.
    item.background = select.gameObject().GetComponent<engine::RectTransform>();
    select.AddListener([&item](engine::Button&) { item.SelectHandler(); });
    engine::Transform* row = &select.transform();

    // The upper band of the row: it keeps its place when the selected row opens downwards.
    engine::RectTransform& band =
        Widgets::CreateRect(scene, "Band", row, ScreenKit::TopRow({kRowWidth, kHeight}, 0.f));
    engine::Transform* top = &band.transform();
    item.trophy = &ScreenKit::Icon(scene, "Trophy", top, LeftMiddle({112.f, 112.f}, {24.f, 0.f}), "trophy");
    item.titleTxt = &ScreenKit::Label(scene, "TitleTxt", top, LeftMiddle({360.f, 70.f}, {150.f, 22.f}), "",
                                      50.f, glm::vec4(1.f), engine::TextAlign::MiddleLeft);
    // Whatever needs an unlocked league sits under this holder, so Refresh can hide the count,
    // stars and medal with one switch. The trophy, title and lock stay outside it.
    engine::RectTransform& content = Widgets::CreateRect(scene, "Content", top, engine::RectDef::Stretch());
    item.itemContent = &content.gameObject();
    item.participantsTxt = &ScreenKit::Label(scene, "ParticipantsTxt", &content.transform(),
                                             LeftMiddle({360.f, 50.f}, {150.f, -32.f}), "", 34.f,
                                             ScreenKit::kMuted, engine::TextAlign::MiddleLeft);
    // The rect starts with no width and a mask; its width decides how many of the three fixed
    // stars show through.
    item.stars =
        &Widgets::CreateRect(scene, "Stars", &content.transform(), LeftMiddle({0.f, 56.f}, {560.f, 0.f}));
    item.stars->gameObject().AddComponent<engine::RectMask>();
    for (int i = 0; i < 3; ++i)
        ScreenKit::Icon(scene, "Star", &item.stars->transform(),
                        LeftMiddle({56.f, 56.f}, {56.f * static_cast<float>(i), 0.f}), "star");
    item.medal = &ScreenKit::Icon(scene, "Medal", &content.transform(),
                                  LeftMiddle({104.f, 104.f}, {800.f, 0.f}), "medal_gold");
    // Takes the medal's place at the right end. The two do not show together, because the medal is
    // hidden along with the content while the lock is on.
    item.lockIcon =
        &ScreenKit::Icon(scene, "Lock", top, LeftMiddle({90.f, 90.f}, {820.f, 0.f}), "lock").gameObject();

    engine::Image& frame = ScreenKit::Highlight(scene, "Selected", row);
    item.selected = &frame.gameObject();
    // Placed 180 below the top edge, within the strip from 144 to 234 that exists in the opened
    // row alone.
    ScreenKit::Label(scene, "OpponentsTxt", &frame.transform(),
                     {.size = {200.f, 60.f},
                      .position = {24.f, -180.f},
                      .anchorMin = {0.f, 1.f},
                      .anchorMax = {0.f, 1.f},
                      .pivot = {0.f, 0.5f}},
                     "leagues.rivals", 34.f, ScreenKit::kMuted, engine::TextAlign::MiddleLeft);
    engine::RectTransform& opponents = Widgets::CreateRect(scene, "Opponents", &frame.transform(),
                                                           {.size = {0.f, 0.f},
                                                            .position = {150.f, -180.f},
                                                            .anchorMin = {0.f, 1.f},
                                                            .anchorMax = {0.f, 1.f},
                                                            .pivot = {0.f, 0.5f}});
    item.opponentsBackground = Widgets::CreateImage(scene, "OpponentsBackground", &opponents.transform(),
                                                    {.rect = LeftMiddle({0.f, 341.f}, {-20.f, 0.f}),
                                                     .sprite = "panel_dark",
                                                     .type = engine::ImageType::Sliced,
                                                     .raycastTarget = false})
                                   .rectTransform();
    // The backdrop gets the same scale as the pictures, so its size can be given in unscaled
    // picture units: a height of 341 matches theirs exactly.
    item.opponentsBackground->transform().SetLocalScale({kPictureScale, kPictureScale, 1.f});
    item.opponentContainer = &opponents.transform();
    item.selected->SetActive(false);
    return item;
}

// The row takes its identity from the index, and id() is one higher, so index 0 is league 1. Needs
// the controller in place for the medal sprites and star width.
void LeagueListItem::SetIndex(int value) {
    index_ = value;
    const Gamification* g = Gamification::Instance;
    // The label's lambda takes this string by value and so holds no reference to the row.
    const std::string number = std::to_string(id());
    if (titleTxt)
        LocalText::Show(*titleTxt, [number] { return Texts::Format("leagues.item", {{"n", number}}); });
    if (trophy) trophy->color = TrophyColor(id());
    if (g && participantsTxt) {
        const auto& leagues = g->gameSettings().progression.leagues;
        // The index is checked against the settings before it is used; outside the list the count
        // label stays empty. The count is worked out once here and captured.
        if (value >= 0 && value < static_cast<int>(leagues.size()))
            LocalText::Show(*participantsTxt, [n = g->GetParticipantCount(leagues[value])] {
                return Texts::Count("leagues.players", n);
            });
    }
    // Has to come after the trophy colour is set: that colour is fully opaque, and Refresh then
    // fades it for a locked league.
    Refresh();
}

// With a league manager, a league is open when the manager has data for it; without one, when its
// id does not exceed the current league. With no game state every row is locked.
bool LeagueListItem::isUnlocked() const {
    const Gamification* g = Gamification::Instance;
    if (!g) return false;
    if (g->leagueManager) return g->leagueManager->GetData(id()) != nullptr;
    return id() <= g->league();
}

void LeagueListItem::Refresh() {
    const bool unlocked = isUnlocked();
    if (itemContent) itemContent->SetActive(unlocked);
    if (lockIcon) lockIcon->SetActive(!unlocked);
    if (selectBtn) {
        selectBtn->SetInteractable(unlocked);
        if (auto* image = selectBtn->gameObject().GetComponent<engine::Image>())
            image->color = unlocked ? ScreenKit::kRowColor : glm::vec4(0.2f, 0.22f, 0.3f, 1.f);
    }
    if (titleTxt)
        titleTxt->color = unlocked ? glm::vec4(1.f) : ScreenKit::kMuted * glm::vec4(1.f, 1.f, 1.f, 0.6f);
    // Changes the alpha alone, so the tier colour from SetIndex survives locking and unlocking.
    if (trophy) trophy->color.a = unlocked ? 1.f : 0.3f;
    const Gamification* g = Gamification::Instance;
    const LeaguePlayerData* record = g && g->leagueManager ? g->leagueManager->GetData(id()) : nullptr;
    // Zero stands for no record and fails the range test below, just like a rank worse than third.
    const int rank = record ? record->minRank() : 0;
    if (unlocked && rank >= 1 && rank <= 3) {
        if (stars) {
            stars->gameObject().SetActive(true);
            // Rank 1 shows three stars, 168 wide at the default star width; rank 2 shows two, 112;
            // rank 3 shows one, 56.
            stars->SetWidth((controller ? controller->starWidth : 56.f) * static_cast<float>(4 - rank));
        }
        if (medal) {
            // Ranks count from 1 and the sprites from 0. Without a controller the sprite given in
            // Create stays.
            if (controller) medal->SetSprite(controller->medalSprites[static_cast<size_t>(rank - 1)]);
            medal->color = glm::vec4(1.f);
        }
    } else {
        if (stars) stars->gameObject().SetActive(false);
        // Without a podium finish the medal remains visible as a tinted placeholder, while the
        // stars disappear.
        if (medal) medal->color = ScreenKit::kLockedTint;
    }
}

// Runs for a tap and also when the controller selects the active league, so the lock is checked
// here and not left to the button. A locked row returns before anything has changed.
void LeagueListItem::SelectHandler() {
    if (!isUnlocked()) return;
    Gamification* g = Gamification::Instance;
    if (g && g->leagueManager) g->leagueManager->SwitchLeague(id(), true);
    // Follows the league switch so that the rows are redrawn from the new state; false keeps the
    // list from scrolling under the player's finger.
    if (controller) controller->Refresh(false);
    CreateOpponents();
    if (selected) selected->SetActive(true);
    isSelected_ = true;
    // Closes the row that was open before and shifts the rows below this one by the 90 that the
    // next step adds to its height.
    if (controller) controller->DidSelectItem(*this);
    if (background) background->SetHeight(kSelectedHeight);
    EventManager::Instance->SendEvent(SoundEventType::ButtonTap);
    Utilities::Haptic(HapticImpact::Light);
}

// The pictures stay where they are and vanish with the frame, until another row asks for them.
// Positions of the rows are left to the controller's DidSelectItem.
void LeagueListItem::DeselectHandler() {
    isSelected_ = false;
    if (selected) selected->SetActive(false);
    if (background) background->SetHeight(kHeight);
}

void LeagueListItem::CreateOpponents() {
    const Gamification* g = Gamification::Instance;
    // The flag is set only after a manager has answered, so a selection made without one tries
    // again next time. Afterwards the stored levels are reused.
    if (!didCreateOpponents && g && g->leagueManager) {
        opponentLevels = g->leagueManager->OpponentLevels(id());
        didCreateOpponents = true;
    }
    // In unscaled units, 180 more than the pictures need: five opponents give 1885, drawn 424.125
    // wide for 383.625 of pictures. With the left offset of 20 this leaves about 20 on either
    // side.
    if (opponentsBackground)
        opponentsBackground->SetWidth(341.f * static_cast<float>(opponentLevels.size()) + 180.f);
    if (!controller || !opponentContainer) return;
    for (size_t position = 0; position < opponentLevels.size(); ++position) {
        engine::Image& picture = controller->GetImageForCharacter(opponentLevels[position]);
        // Takes the picture away from the row that last showed it, so this must run at each
        // selection and not just the first. The half step then centres each picture in its slot:
        // the first at 38.3625, the second at 115.0875.
        picture.transform().SetParent(opponentContainer, false);
        if (auto* rt = picture.rectTransform())
            rt->SetAnchoredPosition({kPictureStep * static_cast<float>(position) + kPictureStep * 0.5f, 0.f});
    }
}

}  // namespace Tavrin
