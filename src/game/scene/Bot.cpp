#include "game/scene/Bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/core/DepthFirst.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/MatchDirector.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/GameTags.h"
#include "game/services/AdController.h"
#include "game/state/Economy.h"
#include "game/state/Gamification.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/board/MergeSlot.h"
#include "game/ui/hud/FloatingJoystick.h"
#include "game/ui/popups/AdOverlay.h"
#include "game/ui/popups/EnvironmentItem.h"

namespace Tavrin {

namespace {

/// The End pop-up's root: its buttons' names are shared with other screens.
constexpr const char* kEndPopUp = "LevelEndPopUp";

engine::GameObject* FindShownUnder(engine::Transform& root, const std::string& name) {
    engine::GameObject* found = nullptr;
    engine::DepthFirst(root, [&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return engine::Walk::Past;
        if (o.name != name) return engine::Walk::Into;
        found = &o;
        return engine::Walk::Stop;
    });
    return found;
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

constexpr float kFleeRange = 13.f;
constexpr float kHuntRange = 12.f;

glm::vec3 Unit(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0001f ? v / length : glm::vec3(0.f);
}

}  // namespace

bool Bot::Visible(const glm::vec3& p) const {
    const glm::vec3 d = p - player->transform().position();
    return std::fabs(d.x) <= viewHalfWidth && d.z >= -viewBehind && d.z <= viewAhead;
}

glm::vec3 Bot::Decide() {
    Gamification& g = *Gamification::Instance;
    const glm::vec3 me = Flat(player->transform().position());
    glm::vec3 flee(0.f);
    glm::vec3 goal(0.f);
    float goalScore = 0.f;
    auto consider = [&](const glm::vec3& at, float worth) {
        const float d = glm::length(Flat(at) - me);
        const float score = worth / (1.f + d);
        if (score > goalScore) {
            goalScore = score;
            goal = Flat(at);
        }
    };
    const bool shielded = player->activeBonus() == BonusType::Shield;
    for (Enemy* enemy : characters->enemies) {
        const glm::vec3 at = enemy->transform().position();
        if (!enemy->isAttackable() || !Visible(at)) continue;
        const glm::vec3 away = me - Flat(at);
        const float d = glm::length(away);
        // The power bar shows the level and the points. A tie goes to whoever runs into the other, so an
        // equal is prey only when it is already ahead of the thumb.
        const bool ahead = heading_ != glm::vec3(0.f) && d > 0.f && glm::dot(heading_, -away / d) > 0.7f;
        const bool danger = enemy->IsStrongerThan(*player) || (enemy->IsEqualWith(*player) && !ahead);
        if (danger && !shielded) {
            if (d < kFleeRange) flee += Unit(away) * (kFleeRange - d) / kFleeRange;
        } else if (d < kHuntRange) {
            consider(at, enemy->IsEqualWith(*player) ? 4.f : 8.f);
        }
    }
    for (const Collectible* c : collectibles->staticCollectibles)
        if (c->gameObject().activeInHierarchy() && Visible(c->transform().position()))
            consider(c->transform().position(), 1.f);
    for (const Collectible* c : collectibles->movingCollectibles)
        if (c->gameObject().activeInHierarchy() && Visible(c->transform().position()))
            consider(c->transform().position(), 1.f);
    for (const auto& [piece, points] : characters->characterPiecePoints)
        if (piece->activeInHierarchy() && Visible(piece->transform().position()))
            consider(piece->transform().position(), 3.f);
    for (const Bonus* bonus : collectibles->activeBonuses)
        if (bonus->gameObject().activeInHierarchy() && Visible(bonus->transform().position()))
            consider(bonus->transform().position(), 6.f);

    glm::vec3 direction = glm::length(flee) > 0.f
                              ? Unit(flee) * (1.f + 4.f * std::min(1.f, glm::length(flee)))
                              : glm::vec3(0.f);
    if (goalScore > 0.f)
        direction += Unit(goal - me);
    else if (glm::length(flee) == 0.f)
        direction += heading_ != glm::vec3(0.f) ? heading_ : Unit(-me);
    // Keep well inside the ring as the minimap shows it; head in harder the closer it gets.
    const float ring = g.arenaRadius();
    const float fromCentre = glm::length(me);
    if (ring > 0.f && fromCentre > ring - 7.f) direction += Unit(-me) * (3.f + fromCentre - (ring - 7.f));
    // Rocks on screen push the thumb aside.
    for (const glm::vec3& rock : obstacles_) {
        const glm::vec3 away = me - rock;
        const float d = glm::length(away);
        if (d < 4.f && d > 0.f) direction += Unit(away) * (4.f - d) * 0.5f;
    }
    return Unit(direction);
}

void Bot::Steer(const glm::vec3& direction) {
    // World +x is screen right and world +z screen up: the camera never turns.
    const glm::vec2 drag(direction.x, -direction.z);
    const glm::vec2 at = thumb + drag * joystick->handleRange;
    if (engine::Canvas::main()) {
        // With the interface up the thumb touches the screen, as a finger does.
        if (!thumbDown_) engine::PointerInput::Push({engine::PointerPhase::Down, 0, thumb, thumb});
        thumbDown_ = true;
        engine::PointerInput::Push({engine::PointerPhase::Move, 0, at, at});
        return;
    }
    if (!joystick->isVisible()) joystick->OnPointerDown(thumb);
    joystick->OnDrag(at);
}

void Bot::Lift(bool always) {
    if (engine::Canvas::main()) {
        if (thumbDown_) engine::PointerInput::Push({engine::PointerPhase::Up, 0, thumb, thumb});
        thumbDown_ = false;
        return;
    }
    if (always || joystick->isVisible()) joystick->OnPointerUp();
}

bool Bot::TapShown(const std::string& name) {
    const engine::GameObject* button = scene().Find(name);
    return button && TapAt(*button);
}

bool Bot::Tappable(const engine::GameObject& button, glm::vec2& at) {
    engine::Canvas* canvas = engine::Canvas::main();
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!button.activeInHierarchy() || !canvas || !rect) return false;
    at = canvas->CanvasBounds(*rect).center();
    if (const auto* b = button.GetComponent<engine::Button>(); b && !b->interactable()) return false;
    // A finger taps what is on top: a button under a fade or the tap blocker is not there to be tapped.
    hits_.clear();
    canvas->RaycastAll(at, hits_);
    if (hits_.empty()) return false;
    for (const engine::Transform* t = &hits_.front().gameObject->transform(); t; t = t->parent())
        if (&t->gameObject() == &button) return true;
    return false;
}

bool Bot::TapAt(const engine::GameObject& button) {
    glm::vec2 at{0.f};
    if (!Tappable(button, at)) return false;
    engine::PointerScript::Tap(at);
    return true;
}

bool Bot::WatchAd() {
    const engine::GameObject* screen = scene().Find("AdScreen");
    if (!screen || !screen->activeInHierarchy()) return false;
    Lift(false);
    // A person watches the video to its end (the bar full), then closes it.
    const engine::GameObject* bar = scene().Find("AdProgress");
    const engine::Image* progress = bar ? bar->GetComponent<engine::Image>() : nullptr;
    if (progress && progress->fillAmount >= 1.f) TapShown(AdOverlay::kCloseButton);
    return true;
}

bool Bot::TakeGold() {
    // Other screens have claim buttons too (the board's deck, the medal shop): only the End pop-up's counts.
    engine::GameObject* end = scene().Find(kEndPopUp);
    if (!end) return false;
    engine::GameObject* claim = FindShownUnder(end->transform(), "ClaimBtn");
    if (!claim) return false;
    const float now = engine::Time::time;
    if (now < nextEndTap_) return true;
    const engine::Button* claimButton = claim->GetComponent<engine::Button>();
    const bool video = AdController::Instance && AdController::Instance->isRewardedVideoAdAvailable();
    if (video && claimButton && claimButton->interactable() && claimedAt_ < 0.f) {
        // With a video to watch, a person stops the marker on the best zone.
        const engine::GameObject* mark = scene().Find("MultipliedEarningMark");
        if (mark && std::fabs(mark->transform().localPosition().x) <= kBestZone &&
            TapIn(kEndPopUp, "ClaimBtn") == Touch::Tapped) {
            claimedAt_ = now;
            nextEndTap_ = now + reactionTime;
        }
        return true;
    }
    // No video, or one that never paid: the plain gold.
    if (claimedAt_ < 0.f || now - claimedAt_ > kVideoPatience) {
        if (TapIn(kEndPopUp, "NoThanksBtn") != Touch::None) nextEndTap_ = now + 1.f;
    }
    return true;
}

bool Bot::PlayBoard(float now) {
    if (!board || !board->isShown()) return false;
    if (now < nextBoardMove_) return true;
    nextBoardMove_ = now + 2.f * reactionTime;
    // Buy (or claim) while there is room and the gold for it.
    if (TapShown("ClaimBtn")) {
        record.Add(ScreenRecord::Entry::CardDeck);
        return true;
    }
    if (TapShown("PurchaseBtn")) return true;
    // Short of gold with a slot free: now and then a video for a chest of cards.
    // (The ads refuse a request that comes too soon after the last.)
    const AdController* ads = AdController::Instance;
    const bool video = ads && ads->isRewardedVideoAdAvailable() &&
                       now - ads->lastCallTime > AdController::kMinRequestInterval;
    if (video && battles_ - cardVideoAt_ >= cardVideoEvery && TapShown("PurchaseRvBtn")) {
        cardVideoAt_ = battles_;
        return true;
    }
    // Two equal cards: drag the later one onto the earlier.
    const Gamification* g = Gamification::Instance;
    engine::Canvas* canvas = engine::Canvas::main();
    for (size_t i = 0; canvas && i < board->activeSlots.size(); ++i) {
        const MergeSlot& a = *board->activeSlots[i];
        if (a.state() != SlotState::Allocated || (g && !g->CanMergeCards(a.level()))) continue;
        for (size_t j = i + 1; j < board->activeSlots.size(); ++j) {
            const MergeSlot& b = *board->activeSlots[j];
            if (b.state() != SlotState::Allocated || b.level() != a.level()) continue;
            engine::PointerScript::Drag(canvas->CanvasBounds(b.rect()).center(),
                                        canvas->CanvasBounds(a.rect()).center());
            return true;
        }
    }
    // A slot to open with the gems saved, then a card to raise for gold.
    for (const MergeSlot* slot : board->activeSlots)
        if (slot->state() == SlotState::Locked && g && g->gem() >= g->slotUnlockCost() && slot->unlockBtn &&
            TapAt(slot->unlockBtn->gameObject()))
            return true;
    for (const MergeSlot* slot : board->activeSlots)
        if (slot->upgradeBtn && TapAt(slot->upgradeBtn->gameObject())) return true;
    return false;
}

Bot::Touch Bot::TapIn(const std::string& root, const std::string& name) {
    engine::GameObject* screen = scene().Find(root);
    return screen ? TapUnder(*screen, name) : Touch::None;
}

Bot::Touch Bot::TapUnder(engine::GameObject& root, const std::string& name) {
    engine::Canvas* canvas = engine::Canvas::main();
    if (!canvas || !root.activeInHierarchy()) return Touch::None;
    buttons_.clear();
    root.GetComponentsInChildren<engine::Button>(buttons_, false);
    engine::ScrollRect* list = nullptr;
    float below = 0.f;
    glm::vec2 wheelAt{0.f};
    for (engine::Button* button : buttons_) {
        if (button->gameObject().name != name || !button->interactable()) continue;
        const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::UiRect box = canvas->CanvasBounds(*rect);
        const glm::vec2 at = box.center();
        // Only what is on top under the finger: a row scrolled out of the window is not there.
        hits_.clear();
        canvas->RaycastAll(at, hits_);
        for (const engine::Transform* t = hits_.empty() ? nullptr : &hits_.front().gameObject->transform(); t;
             t = t->parent()) {
            if (&t->gameObject() != &button->gameObject()) continue;
            scrolls_ = 0;
            tapped_ = &button->gameObject();
            engine::PointerScript::Tap(at);
            return Touch::Tapped;
        }
        // A row that its list holds beyond the window's edge is wheeled into view.
        engine::ScrollRect* holder = button->gameObject().GetComponentInParent<engine::ScrollRect>();
        const engine::RectTransform* window =
            !holder ? nullptr
                    : (holder->viewport ? holder->viewport
                                        : holder->gameObject().GetComponent<engine::RectTransform>());
        if (list || !window) continue;
        const engine::UiRect view = canvas->CanvasBounds(*window);
        if (at.y > view.max().y)
            below = box.max().y - view.max().y;
        else if (at.y < view.min.y)
            below = box.min.y - view.min.y;
        else
            continue;
        list = holder;
        wheelAt = view.center();
    }
    // A list that keeps its row out of reach (longer than its content says) is given up on.
    if (!list || scrolls_ >= kMaxScrolls) return Touch::None;
    ++scrolls_;
    const float notches = std::ceil(std::fabs(below) / list->wheelStep);
    engine::PointerInput::Push(
        {engine::PointerPhase::Scroll, 0, wheelAt, wheelAt, below > 0.f ? -notches : notches});
    return Touch::Wheeled;
}

bool Bot::BadgeShown(const std::string& button) const {
    const engine::GameObject* menu = scene().Find(button);
    const engine::Transform* badge = menu ? menu->transform().Find("Badge") : nullptr;
    return badge && badge->gameObject().activeSelf();
}

bool Bot::TendScreens() {
    const float now = engine::Time::time;
    struct Step {
        const char* screen;
        const char* button;
    };
    // Each screen, topmost first, with what a player taps there: the claim, else the way out.
    static const Step kSteps[][2] = {
        {{"LeagueCompletePopUp", "CloseBtn"}, {nullptr, nullptr}},
        {{"AchievementCompletePopUp", "ClaimBtn"}, {"AchievementCompletePopUp", "CloseBtn"}},
        {{"DailyRewardClaimPopUp", "ClaimDRBtn"}, {nullptr, nullptr}},
        {{"AchievementController", "ClaimBtn"}, {"AchievementController", "CloseBtn"}},
        {{"SettingsPopUp", "CloseBtn"}, {nullptr, nullptr}},
        {{"CardCollectionPopUp", "CloseBtn"}, {nullptr, nullptr}},
        {{"LeagueController", "CloseBtn"}, {nullptr, nullptr}},
    };
    for (const auto& steps : kSteps) {
        if (!scene().Find(steps[0].screen)) continue;
        if (now < nextScreenTap_) return true;
        nextScreenTap_ = now + 0.4f;
        for (const Step& step : steps)
            if (step.screen && TapIn(step.screen, step.button) != Touch::None) return true;
        // Nothing left to take: out again (a claim pop-up waits for its coins to land).
        if (std::string(steps[0].screen) != "DailyRewardClaimPopUp") TapIn(steps[0].screen, "CloseBtn");
        return true;
    }
    if (scene().Find("EnvironmentShopPopUp")) {
        if (now < nextScreenTap_) return true;
        nextScreenTap_ = now + 0.4f;
        // The medals into rubies, then the arena the badge told of, played from now on.
        Touch touch = TapIn("EnvironmentShopPopUp", "ClaimBtn");
        if (touch == Touch::Tapped) record.Add(ScreenRecord::Entry::MedalShop);
        if (touch != Touch::None) return true;
        touch = SparesGemsForArena() ? TapIn("EnvironmentShopPopUp", "PurchaseBtn") : Touch::None;
        if (touch == Touch::Tapped) {
            record.Add(ScreenRecord::Entry::ArenaBought);
            // The arena's own tile holds its selection button.
            boughtArena_ =
                tapped_->transform().parent() ? &tapped_->transform().parent()->gameObject() : nullptr;
        }
        if (touch != Touch::None) return true;
        if (boughtArena_) touch = TapUnder(*boughtArena_, "SelectionBtn");
        if (touch == Touch::Tapped) record.Add(ScreenRecord::Entry::ArenaSelected);
        if (touch != Touch::None) {
            if (touch == Touch::Tapped) boughtArena_ = nullptr;
            return true;
        }
        boughtArena_ = nullptr;
        TapIn("EnvironmentShopPopUp", "CloseBtn");
        return true;
    }
    if (scene().Find("DailyRewardController")) {
        if (now < nextScreenTap_) return true;
        nextScreenTap_ = now + 0.4f;
        // Today's open day is the one day that can be tapped; otherwise the calendar is done with.
        std::vector<engine::Button*> days;
        scene().Find("DailyRewardController")->GetComponentsInChildren<engine::Button>(days, false);
        for (engine::Button* day : days)
            if (day->interactable() && day->gameObject().name.str().rfind("DailyRewardListItem-", 0) == 0 &&
                TapIn("DailyRewardController", day->gameObject().name) != Touch::None)
                return true;
        TapIn("DailyRewardController", "CloseBtn");
        return true;
    }
    return false;
}

bool Bot::OpenScreens() {
    const float now = engine::Time::time;
    // On the board: the menu's badges lead to what can be taken. A screen just closed is a moment ago.
    if (!scene().Find("GameMenu")) return false;
    if (now < nextScreenTap_) return true;
    for (const char* button :
         {"DailyRewardControllerBtn", "AchievementControllerBtn", "EnvironmentShopBtn"}) {
        if (button == std::string_view("EnvironmentShopBtn") && !SparesGemsForArena()) continue;
        if (BadgeShown(button) && TapShown(button)) {
            nextScreenTap_ = now + 0.4f;
            return true;
        }
    }
    // Now and then a look at the others too: the leagues, the settings, the cards, a shop without a badge.
    static constexpr std::array<const char*, 6> kMenu{"SettingsBtn",
                                                      "LeagueControllerBtn",
                                                      "EnvironmentShopBtn",
                                                      "AchievementControllerBtn",
                                                      "DailyRewardControllerBtn",
                                                      "CardCollectionBtn"};
    for (size_t i = 0; i < kMenu.size(); ++i) {
        if (battles_ - lookedAt_[i] < lookEvery || !TapShown(kMenu[i])) continue;
        lookedAt_[i] = battles_;
        nextScreenTap_ = now + 0.4f;
        return true;
    }
    return false;
}

bool Bot::SparesGemsForArena() const {
    const Gamification* g = Gamification::Instance;
    if (!g) return false;
    int next = -1;
    for (int i = 0; next < 0 && i < static_cast<int>(g->environments.size()); ++i)
        if (g->GetEnvironmentState(i) == EnvironmentItem::kLocked) next = i;
    if (next < 0) return false;
    // A full board wants its next slot first: an arena only from what that unlock leaves over.
    bool lockedSlot = false;
    if (board)
        for (const MergeSlot* slot : board->activeSlots) lockedSlot |= slot->state() == SlotState::Locked;
    const int64_t keep = lockedSlot && !g->hasEmptySlot() ? g->slotUnlockCost() : 0;
    return g->gem() >= Economy::GetEnvironmentPrice(next) + keep;
}

bool Bot::PressBattle() {
    // The screens' buttons when they are up, else the board's battle request.
    if (engine::Canvas::main()) return TapShown("StartBattleBtn") || TapShown("BattleBtn");
    if (!director || director->busy()) return false;
    EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
    return true;
}

void Bot::Update() {
    if (!player || !joystick || !characters || !collectibles) return;
    const float now = engine::Time::time;
    record.Look();
    if (!scanned_) {
        scanned_ = true;
        record.Watch(scene());
        obstacles_.clear();
        engine::DepthFirstOver(scene().Roots(), [&](engine::GameObject& o) {
            if (o.CompareTag(GameTags::Obstacle)) obstacles_.push_back(Flat(o.transform().position()));
            return engine::Walk::Into;
        });
    }
    if (WatchAd()) return;
    // Asked for a rating, a happy player gives five stars.
    if (TapShown("RatingStar5Btn")) return;
    const bool playing =
        Config::isMatchActive() && Config::isPlayerAlive && player->state() != CharacterState::Die;
    if (!playing) {
        Lift(false);
        if (TendScreens()) return;
        if (TakeGold()) return;
        claimedAt_ = -1.f;
        // The board after the last match is played too, so that a run ends on the start level it reached.
        if (PlayBoard(now)) return;
        if (matchesLeft == 0) {
            // Done once the board is the player's again: nothing fades over it any more.
            const engine::GameObject* battle =
                board && board->isShown() ? scene().Find("BattleBtn") : nullptr;
            glm::vec2 at{0.f};
            if (battle && Tappable(*battle, at)) doneWithBoard = true;
            return;
        }
        if (OpenScreens()) return;
        // Between matches: tap battle once the board is back.
        if (matchesLeft > 0 && now >= nextBattle_ && PressBattle()) {
            --matchesLeft;
            ++battles_;
            nextBattle_ = now + 1.f;
        }
        return;
    }
    if (now < nextLook_) return;
    nextLook_ = now + reactionTime;
    // Now and then the thumb comes off the screen for a moment, as a person's does.
    if (lift_ > now) return;
    if (engine::Random::Value() < 0.01f) {
        Lift(true);
        lift_ = now + 0.3f;
        return;
    }
    const glm::vec3 direction = Decide();
    if (direction == glm::vec3(0.f)) {
        Lift(false);
        return;
    }
    heading_ = direction;
    Steer(direction);
}

}  // namespace Tavrin
