/*
 * Turns game events into changes of the interface, and feeds per-frame figures to the power bars
 * and the death-match clock. Awake subscribes to the event channels and Start sets up the menu;
 * from then on GameEventHandler and RefreshHandler route requests to the widgets, many of which
 * are optional and checked for null before use. Sequences that take time, such as the level end,
 * alerts and the gem effect, run as routines that suspend between steps. Rival bars move between
 * the powerBars map and a pool through CreatePowerBar and PoolPowerBar, while
 * UpdatePowerBarPositions refreshes those in the map. OnDestroy must undo the subscriptions,
 * because the callbacks capture this object.
 */
#include "game/ui/hud/UIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arena/Character.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/meta/AchievementManager.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/hud/MatchAlert.h"
#include "game/ui/hud/PowerBar.h"
#include "game/ui/kit/EarningsController.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/popups/PopUp.h"

namespace Tavrin {

void UIController::Awake() {
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { GameEventHandler(e); });
    EventManager::uiRefreshEvent->AddListener(this, [this](UIRefreshType f) { RefreshHandler(f); });
    EventManager::bonusEvent->AddListener(this, [this](Character* c, BonusType t) { BonusHandler(c, t); });
    EventManager::alertEvent->AddListener(this, [this](const std::string& m) { AlertHandler(m); });
    EventManager::matchAlertEvent->AddListener(this,
                                               [this](const std::string& m, MatchAlertColor c, float d) {
                                                   // Tested when the event arrives rather than at
                                                   // subscription, so the banner may be assigned after
                                                   // Awake.
                                                   if (matchAlert) matchAlert->AlertHandler(m, c, d);
                                               });
    mainCamera = engine::Camera::main();
    // A rectangle assigned beforehand is kept. Without one, Convert3DPosition has no canvas size
    // to scale by and puts each point at the centre.
    if (!canvasRt) canvasRt = gameObject().GetComponentInParent<engine::RectTransform>();
}

void UIController::Start() {
    // The camera may join the scene after the controller.
    if (!mainCamera) mainCamera = engine::Camera::main();
    // The canvas is made after the controller.
    listenedCanvas_ = engine::Canvas::main();
    // Brings the canvas's pointer presses to OnPointerDown, which closes the alert box. The canvas
    // is remembered so that OnDestroy unsubscribes from this same one, whatever the main canvas is
    // by then.
    if (listenedCanvas_) listenedCanvas_->AddListener(this);
    SetUpGameMenu();
}

namespace {

// Accepts a null object and skips the call when the object's own active flag already matches, so
// refreshes can repeat it freely.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool IsShown(const PopUp* popUp) {
    return popUp && popUp->isShown();
}

}  // namespace

void UIController::SetUpGameMenu() {
    if (didSetUpMenu_) return;
    // A second call returns at the flag, before SwitchGameMenu, so it neither changes the choice
    // of buttons nor reopens a menu that was closed in between.
    didSetUpMenu_ = true;
    SetShown(leagueBadge, true);
    const Gamification* g = Gamification::Instance;
    const bool difficult = g && g->isDifficultGame();
    // A button is offered by the cohort's rules, and only when the screen it opens is there.
    const bool offered[] = {settings != nullptr,
                            difficult && static_cast<bool>(leagueController),
                            difficult && environmentShop != nullptr,
                            Config::achievementsEnabled() && static_cast<bool>(achievementController),
                            Config::dailyRewardsEnabled() && static_cast<bool>(dailyRewardController),
                            cardCollection != nullptr};
    // Buttons and offers are paired by index, so the order of the array above must follow that of
    // gameMenuButtons. The shorter list ends the loop: with four buttons the last two offers are
    // ignored, and a seventh button would keep its state.
    for (size_t i = 0; i < gameMenuButtons.size() && i < std::size(offered); ++i)
        SetShown(gameMenuButtons[i], offered[i]);
    // The league badge opens the league list where the cohort offers one; elsewhere it is only a badge.
    if (auto* badge = leagueBadge ? leagueBadge->GetComponent<engine::Button>() : nullptr) {
        // A button that can't be pressed takes its disabled colour; making the two colours equal
        // keeps a purely decorative badge from looking greyed out.
        badge->disabledColor = badge->normalColor;
        badge->SetInteractable(offered[1]);
    }
    SwitchGameMenu(true);
}

void UIController::SwitchGameMenu(bool state) {
    SetShown(gameMenu, state);
    // Badges are brought up to date on opening only, since a hidden menu doesn't show them. The
    // achievement and daily reward badges are left to their own refresh flags.
    if (!state) return;
    RefreshEnvironmentBadge();
    RefreshLeagueBadge();
}

void UIController::RefreshEnvironmentBadge() {
    const Gamification* g = Gamification::Instance;
    if (g) SetShown(environmentBadge, g->ShallShowEnvironmentBadge());
}

void UIController::RefreshAchievementBadge() {
    const Gamification* g = Gamification::Instance;
    // A missing achievement manager counts as nothing to claim, which hides the badge.
    const int count = g && g->achievementManager ? g->achievementManager->claimableCount() : 0;
    SetShown(achievementBadge, count > 0);
    // At zero the old number stays in the text; the badge around it has just been hidden, and the
    // next positive count overwrites it.
    if (count > 0 && achievementCountTxt) achievementCountTxt->SetText(std::to_string(count));
}

void UIController::RefreshLeagueBadge() {
    if (leagueCountTxt && Gamification::Instance)
        leagueCountTxt->SetText(std::to_string(Gamification::Instance->league()));
}

// The day is updated before the reward is asked about. When the network time is zero or negative,
// the day already stored stays in force.
void UIController::RefreshDailyRewardBadge() {
    // With daily rewards off the badge keeps whatever it shows.
    if (!Config::dailyRewardsEnabled() || !Gamification::Instance) return;
    // Today by network time, read again: a game left running past midnight has a new day to offer.
    if (const int now = Utilities::liveTime(); now > 0) Config::liveToday = Utilities::SecondsToMidnight(now);
    SetShown(dailyRewardBadge, Gamification::Instance->hasClaimableDailyReward());
}

void UIController::ButtonHandler(engine::Button& sender) {
    // During a match a tap is dropped whole: no screen, no haptic, no sound and no analytics
    // entry.
    if (Config::isMatchActive()) return;
    const std::string& name = sender.gameObject().name;
    if (name == "SettingsBtn") {
        if (settings) settings->Show();
    } else if (name == "CardCollectionBtn") {
        if (cardCollection) cardCollection->Show();
    } else if (name == "EnvironmentShopBtn") {
        if (environmentShop) environmentShop->Show();
    } else if (name == "LeagueControllerBtn" || name == "LeagueBadge") {
        // The three list screens take the menu's place, while the pop-ups above open with the menu
        // left as it is. Nothing in this handler brings the menu back; a ShowGameMenu event does.
        SwitchGameMenu(false);
        if (leagueController) leagueController.show();
    } else if (name == "AchievementControllerBtn") {
        SwitchGameMenu(false);
        if (achievementController) achievementController.show();
    } else if (name == "DailyRewardControllerBtn") {
        SwitchGameMenu(false);
        if (dailyRewardController) dailyRewardController.show();
    }
    // Reached for names that match no branch too, so a new menu button gets its feedback and
    // analytics entry before it has a screen.
    Utilities::Haptic(HapticImpact::Light);
    EventManager::Instance->SendEvent(SoundEventType::ButtonTap);
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, name, "", 0);
}

void UIController::OnDestroy() {
    EventManager::gameEvent->RemoveListener(this);
    EventManager::uiRefreshEvent->RemoveListener(this);
    EventManager::bonusEvent->RemoveListener(this);
    EventManager::alertEvent->RemoveListener(this);
    EventManager::matchAlertEvent->RemoveListener(this);
    if (listenedCanvas_) listenedCanvas_->RemoveListener(this);
    listenedCanvas_ = nullptr;
}

void UIController::GameEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::PrepareForMatch:
            if (playerPowerBar) {
                // Undoes ShowLevelEnd, which hides the user's bar when a match ends. The bonus
                // icon is cleared as well, so that one from the previous match isn't carried over.
                playerPowerBar->gameObject().SetActive(true);
                playerPowerBar->HideBonusIcon();
            }
            // More than tidying: UpdateDeathMatchClock takes a hidden clock as the sign that a
            // death match has just begun. Left visible, it would suppress the announcement in the
            // next match.
            if (deathMatchClock) deathMatchClock->SetActive(false);
            RefreshHandler(UIRefreshType::PlayerLevel | UIRefreshType::Collection);
            SwitchGameMenu(false);
            if (IsShown(settings)) settings->Hide();
            break;
        case GameEventType::ShallStartMatch:
            isMatchRunning_ = true;
            break;
        case GameEventType::PlayerDidGetEliminated:
        case GameEventType::PlayerDidWin:
        case GameEventType::DeathMatchOver:
            // Only the first end of a running match opens the End pop-up.
            if (!isMatchRunning_) break;
            // Cleared before the routine starts, so a further end event finds the match over. The
            // delay therefore comes from whichever end event arrived first.
            isMatchRunning_ = false;
            StartRoutine(ShowLevelEnd(Gamification::LevelEndDelay(eventType)));
            break;
        case GameEventType::ShowCharacterCard:
            if (characterCard) characterCard->Show();
            break;
        case GameEventType::ShowMergeManager:
            if (mergeManager) mergeManager->Show();
            break;
        case GameEventType::DidCompleteLevelEndEarnings:
            if (levelEnd) levelEnd->StartFade();
            break;
        case GameEventType::ShowEliminationGemEarning:
            StartRoutine(ShowGemFX());
            break;
        case GameEventType::DidUnlockSlot:
            // Called directly because the Earnings refresh below updates the purchase button only
            // while the board is shown.
            if (mergeManager) mergeManager->UpdatePurchaseButton();
            RefreshHandler(UIRefreshType::Earnings);
            EventManager::Instance->SendEvent(SoundEventType::SlotUnlock);
            break;
        case GameEventType::UpdateSlotsWithFormation:
            if (mergeManager) mergeManager->UpdateSlotsWithFormation();
            break;
        case GameEventType::ShowGameMenu:
            SwitchGameMenu(true);
            break;
        case GameEventType::HideGameMenu:
            SwitchGameMenu(false);
            break;
        case GameEventType::HideAchievementsPopUp:
            HideAchievementsPopUp();
            break;
        case GameEventType::ShowDailyRewardClaim:
            // The list gives way to the claim pop-up; HideAchievementsPopUp opens the list again
            // when the claim is closed.
            if (dailyRewardController && dailyRewardController.hide) dailyRewardController.hide();
            if (dailyRewardClaim) dailyRewardClaim->Show();
            break;
        case GameEventType::RefreshCardDeck:
            if (refreshHeaderCardDeck) refreshHeaderCardDeck();
            HideAchievementsPopUp();
            break;
        case GameEventType::ActivateTapBlocker:
            if (tapBlocker) tapBlocker->SetActive(true);
            break;
        case GameEventType::DeactivateTapBlocker:
            if (tapBlocker) tapBlocker->SetActive(false);
            break;
        case GameEventType::CheckAchievementsPopUp:
            CheckAchievementsPopUp();
            break;
        default:
            break;
    }
}

void UIController::RefreshHandler(UIRefreshType flags) {
    Gamification* g = Gamification::Instance;
    if (!g) return;
    if (playerPowerBar && HasFlag(flags, UIRefreshType::PlayerLevel))
        playerPowerBar->SetLevel(g->playerLevel);
    if (playerPowerBar && HasFlag(flags, UIRefreshType::Collection)) {
        playerPowerBar->SetCollectionLabel(g->collectionLabel());
        playerPowerBar->SetFillRate(g->collectionFillRate());
    }
    if (participantCountTxt && HasFlag(flags, UIRefreshType::ParticipantCount)) {
        const int count = g->activeParticipantCount();
        // The label is rewritten only on a change. The remembered count starts at -1, so a first
        // count of 0 is written too.
        if (count != shownParticipants_) {
            shownParticipants_ = count;
            participantCountTxt->SetText(std::to_string(count));
        }
    }
    const bool boardShown = mergeManager && mergeManager->isShown();
    if (HasFlag(flags, UIRefreshType::Earnings)) {
        if (earningsController) earningsController->Refresh();
        if (boardShown || IsShown(levelEnd)) RefreshEnvironmentBadge();
        if (boardShown) mergeManager->UpdatePurchaseButton();
    }
    if (HasFlag(flags, UIRefreshType::Environments) && IsShown(environmentShop) && refreshEnvironmentShop)
        refreshEnvironmentShop();
    if (HasFlag(flags, UIRefreshType::Achievements)) RefreshAchievementBadge();
    if (HasFlag(flags, UIRefreshType::Leagues)) RefreshLeagueBadge();
    if (HasFlag(flags, UIRefreshType::ActiveDailyReward)) {
        if (refreshActiveDailyReward) refreshActiveDailyReward();
        RefreshDailyRewardBadge();
    }
    if (HasFlag(flags, UIRefreshType::RefreshCardDeck)) {
        if (refreshHeaderCardDeck) refreshHeaderCardDeck();
        if (boardShown) mergeManager->UpdatePurchaseButton();
        RefreshDailyRewardBadge();
    }
    // Redrawn on every request that gets this far, whatever its flags. The number is captured as
    // text, so the caption function keeps no pointer to the game state.
    if (leagueTxt)
        LocalText::Show(*leagueTxt, [n = std::to_string(g->league())] {
            return Texts::Format("league.caption", {{"n", n}});
        });
}

void UIController::BonusHandler(Character* character, BonusType type) {
    // Rivals are found by address among the floating bars. The user has no entry there and is
    // recognised by side; a character with neither bar is ignored.
    const auto it = powerBars.find(character);
    if (it != powerBars.end()) {
        it->second->SetBonusType(type);
    } else if (character && character->side == CharacterSide::Player && playerPowerBar) {
        playerPowerBar->SetBonusType(type);
    }
}

void UIController::AlertHandler(const std::string& message) {
    // No video for the tapped button: said by the button. The daily rewards' missing network is said by
    // their own screen as well, so it keeps the box, which the next touch closes.
    if (message == AdController::kNoVideoAlert && RefusalNote::RefuseTap("refusal.noVideo")) return;
    StartRoutine(ShowAlert(message));
}

// The message is taken by value because the routine outlives the call: a reference to the event's
// string could dangle after the first suspension.
engine::Routine UIController::ShowAlert(std::string message) {
    // Alerts wait their turn for the box; two that wait together both show, and the later text stays.
    co_await engine::WaitWhile([this] { return isAlertBoxShown(); });
    ShowAlertBox(message);
    const int shown = ++alertsShown_;
    co_await engine::Wait(kAlertSeconds);
    // Each alert closes the box only if no later one has been shown. Say alert 1 opens at 0 s, a
    // touch closes it at 0.5 s and alert 2 opens at 0.6 s: at 2 s alert 1 finds the counter at 2
    // and leaves the box alone, and alert 2 closes it at 2.6 s.
    if (shown == alertsShown_) HideAlertBox();
}

void UIController::ShowAlertBox(const std::string& message) {
    if (alertBoxTxt) LocalText::Show(*alertBoxTxt, message);
    if (alertBox) alertBox->SetActive(true);
}

void UIController::HideAlertBox() {
    if (alertBox) alertBox->SetActive(false);
}

bool UIController::isAlertBoxShown() const {
    return alertBox && alertBox->activeSelf();
}

engine::Routine UIController::ShowLevelEnd(float delay) {
    // The match controls go at once, before the delay, so they are already gone while the end of
    // the match plays out.
    if (playerPowerBar) playerPowerBar->gameObject().SetActive(false);
    if (floatingJoystick) floatingJoystick->SetActive(false);
    co_await engine::Wait(delay);
    // The End pop-up has the screen to itself: the menu comes in with the board behind the fade, and the
    // league and achievement pop-ups follow once the fade has uncovered the board, so that none opens over
    // the End pop-up's gold or its fade.
    if (levelEnd) {
        levelEnd->didFadeOut = [this] {
            levelEnd->didFadeOut = nullptr;
            ShowLeagueOrAchievements();
        };
        levelEnd->Show();
    }
    // Sent after the End pop-up has been told to show, so the arena is cleared behind it. Without
    // that pop-up the menu and follow-up pop-ups come right after the clean-up.
    EventManager::Instance->SendEvent(GameEventType::CleanUpMatch);
    if (!levelEnd) {
        SwitchGameMenu(true);
        ShowLeagueOrAchievements();
        co_return;
    }
    // Ends on whichever comes first: the End pop-up closing or the board appearing. With no merge
    // manager only the closing counts.
    co_await engine::WaitWhile(
        [this] { return IsShown(levelEnd) && !(mergeManager && mergeManager->isShown()); });
    SwitchGameMenu(true);
}

void UIController::ShowLeagueOrAchievements() {
    Gamification* g = Gamification::Instance;
    if (g && g->shallShowLeagueComplete && leagueComplete) {
        leagueComplete->Show();
        // Cleared once shown, so the next match doesn't repeat it. If the pop-up is unset the flag
        // stays raised and the achievements are checked instead.
        g->shallShowLeagueComplete = false;
    } else {
        CheckAchievementsPopUp();
    }
}

engine::Routine UIController::ShowGemFX() {
    if (playerGemFxTxt && Gamification::Instance)
        playerGemFxTxt->SetText("+" + std::to_string(Gamification::Instance->eliminateGemEarning()));
    if (playerGemFx) playerGemFx->SetActive(true);
    co_await engine::Wait(kGemSoundDelay);
    EventManager::Instance->SendEvent(SoundEventType::GemCollect);
    // The waits add up: the sound plays at 0.35 s and the effect is hidden at 1.35 s.
    co_await engine::Wait(kGemShowSeconds);
    if (playerGemFx) playerGemFx->SetActive(false);
}

void UIController::CheckAchievementsPopUp() {
    Gamification* g = Gamification::Instance;
    if (!achievementComplete || !Config::achievementsEnabled() || !g || !g->achievementManager) return;
    if (g->achievementManager->hasClaimable()) achievementComplete->Show();
}

void UIController::HideAchievementsPopUp() {
    if (IsShown(achievementComplete)) {
        achievementComplete->Hide();
        // Closing one achievement looks for another, so claimable achievements appear one after
        // another until none is left.
        CheckAchievementsPopUp();
    } else if (IsShown(dailyRewardClaim)) {
        dailyRewardClaim->Hide();
        if (dailyRewardController) dailyRewardController.show();
    }
}

void UIController::CreatePowerBar(Enemy& enemy) {
    // One bar per enemy: a repeated call leaves the existing bar and its labels alone.
    if (powerBars.count(&enemy)) return;
    PowerBar* bar = nullptr;
    if (!powerBarPool.empty()) {
        bar = powerBarPool.front();
        powerBarPool.erase(powerBarPool.begin());
        bar->gameObject().SetActive(true);
    } else {
        if (!powerBarTemplate) return;
        bar = &powerBarTemplate(scene());
        // Read before the bar gets its parent and written back afterwards, so joining the
        // container can't change the template's scale.
        const glm::vec3 scale = bar->transform().localScale();
        // First child: a newcomer's bar is drawn beneath the bars already there.
        if (powerBarContainer) {
            bar->transform().SetParent(&powerBarContainer->transform(), false);
            bar->transform().SetAsFirstSibling();
        }
        bar->transform().SetLocalScale(scale);
    }
    // Set for new and pooled bars alike, because a pooled bar still carries the labels of its
    // previous enemy.
    bar->SetLevel(enemy.level());
    bar->SetCollectionLabel(enemy.collectionLabel());
    bar->SetFillRate(enemy.fillRate());
    bar->SetNicknameLabel(enemy.nickname);
    // Keyed by address, so PoolPowerBar must remove the entry before the enemy goes; otherwise a
    // later enemy at the same address would count as already having a bar.
    powerBars.emplace(&enemy, bar);
}

void UIController::PoolPowerBar(Enemy& enemy) {
    const auto it = powerBars.find(&enemy);
    if (it != powerBars.end()) {
        PowerBar* bar = it->second;
        // Done here because CreatePowerBar doesn't reset the icon when it reuses a bar.
        bar->HideBonusIcon();
        bar->gameObject().SetActive(false);
        powerBars.erase(it);
        powerBarPool.push_back(bar);
    }
    RefreshHandler(UIRefreshType::ParticipantCount);
}

namespace {

// How far apart two rectangles are: the widest gap along either axis, below 0 when they overlap.
float Gap(const engine::UiRect& a, const engine::UiRect& b) {
    // On each axis one difference is the gap and the other is negative. For spans 0 to 10 and 13
    // to 20 they are -20 and 3, so the gap is 3. Gaps of 3 across and 4 up give 4, not the
    // diagonal 5.
    const glm::vec2 apart = glm::max(a.min - b.max(), b.min - a.max());
    return std::max(apart.x, apart.y);
}

}  // namespace

float UIController::HudClearance(const PowerBar& bar) {
    // Measured afresh, since this call can come outside the per-frame pass whose bounds would
    // otherwise be reused.
    MeasureFixedHud();
    return Clearance(bar);
}

void UIController::MeasureFixedHud() {
    hudBounds_.clear();
    const engine::Canvas* canvas = engine::Canvas::main();
    if (!canvas) return;
    for (const engine::RectTransform* part : fixedHud)
        if (part && part->gameObject().activeInHierarchy()) hudBounds_.push_back(canvas->CanvasBounds(*part));
}

float UIController::Clearance(const PowerBar& bar) const {
    const engine::Canvas* canvas = engine::Canvas::main();
    // The starting value is also the upper limit: parts further away change nothing, and with no
    // canvas or no shown parts the bar counts as fully clear.
    float gap = PowerBar::kClearFadeGap;
    if (!canvas) return gap;
    const engine::UiRect box = bar.CanvasBounds(*canvas);
    for (const engine::UiRect& part : hudBounds_) gap = std::min(gap, Gap(box, part));
    return gap;
}

void UIController::UpdatePowerBarPositions(const std::vector<engine::ObjectRef<Enemy>>& enemies) {
    Gamification* g = Gamification::Instance;
    // Placing a bar over its enemy only shapes the picture: with nothing drawn the bars keep their spots.
    const bool place = scene().isDrawn();
    // The fixed interface does not move while the bars do.
    if (place) MeasureFixedHud();
    for (Enemy* enemy : enemies) {
        // An enemy without a bar is skipped, as is a null entry, because CreatePowerBar stores
        // only addresses of existing enemies.
        const auto it = powerBars.find(enemy);
        if (it == powerBars.end()) continue;
        PowerBar& bar = *it->second;
        if (place) {
            const glm::vec3 at =
                enemy->powerBarLocation ? enemy->powerBarLocation->position() : enemy->transform().position();
            // The position must be set first: Clearance reads the bar's bounds on the canvas,
            // which would otherwise be those of the last frame.
            bar.SetPos(Convert3DPosition(at));
            bar.KeepClear(Clearance(bar));
        }
        if (g) bar.SetCollectionLabel(g->GetCollectionLabel(enemy->level(), enemy->collectedCount()));
        bar.SetFillRate(enemy->fillRate());
        bar.SetLevel(enemy->level());
        if (enemy->activeBonus() != BonusType::None) bar.SetBonusRate(enemy->bonusRate);
    }
    const CharacterManager* manager = CharacterManager::Instance;
    if (manager && manager->player && playerPowerBar && manager->player->activeBonus() != BonusType::None)
        playerPowerBar->SetBonusRate(manager->player->bonusRate);
}

glm::vec2 UIController::Convert3DPosition(const glm::vec3& world) const {
    const engine::Camera* camera = mainCamera ? mainCamera.get() : engine::Camera::main();
    if (!camera || !canvasRt) return glm::vec2(0.f);
    const glm::vec3 v = camera->WorldToViewportPoint(world);
    const glm::vec2 size = canvasRt->size();
    // Viewport coordinates run from 0 to 1 across the view, so half the size is taken off to
    // measure from the centre. On a canvas 800 by 600, (0.75, 0.5) becomes (200, 0).
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

void UIController::Update() {
    UpdateDeathMatchClock();
}

int UIController::DeathMatchRemaining(float now, float startTime, int duration) {
    // Halves go to the even second: 2.5 s counts 2, 3.5 s counts 4.
    const int elapsed = static_cast<int>(std::nearbyint(now - startTime));
    // With a duration of 30, 12.5 s elapsed counts as 12 and leaves 18, and 40 s leaves 0. A start
    // time in the future can't give more than the full duration. The inner maximum keeps the upper
    // bound from falling below 0, which std::clamp doesn't allow.
    return std::clamp(duration - elapsed, 0, std::max(duration, 0));
}

std::string UIController::ClockText(int remaining) {
    char text[16];
    // Pads to two digits: 7 becomes 00:07.
    std::snprintf(text, sizeof text, "00:%02d", remaining);
    return text;
}

void UIController::UpdateDeathMatchClock() {
    Gamification* g = Gamification::Instance;
    if (!g || !Config::isMatchActive() || !g->deathMatchStarted()) return;
    // The hidden clock makes this block run once per death match, on its first frame; showing the
    // clock closes it again until PrepareForMatch hides it.
    if (deathMatchClock && !deathMatchClock->activeSelf()) {
        deathMatchClock->SetActive(true);
        // No real remaining time is negative, so the text is written on this frame even if it
        // equals the last value of an earlier match.
        shownRemaining_ = -1;
        EventManager::Instance->SendMatchAlertEvent(kDeathMatchAlert, MatchAlertColor::Red, 3.f);
        EventManager::Instance->SendEvent(SoundEventType::DeathMatchStarted);
        EventManager::Instance->SendAnalyticsEvent(AnalyticsType::MatchActions, "DeathMatchStarted", "Match",
                                                   g->matchCount());
    }
    const int remaining =
        DeathMatchRemaining(engine::Time::time, g->deathMatchStartTime, g->gameSettings().deathMatchDuration);
    if (remaining != shownRemaining_ && deathMatchTimeTxt) {
        shownRemaining_ = remaining;
        deathMatchTimeTxt->SetText(ClockText(remaining));
    }
    if (remaining > 0) return;
    g->deathMatchStartTime = 0.f;
    // The ranking is requested before DeathMatchOver goes out, because that event starts the
    // level-end sequence.
    if (CharacterManager::Instance) CharacterManager::Instance->CalculatePlayerRanking();
    EventManager::Instance->SendEvent(GameEventType::DeathMatchOver);
    EventManager::Instance->SendMatchAlertEvent(kDeathMatchAlert, MatchAlertColor::Red, 0.f);
}

}  // namespace Tavrin
