// The End pop-up: the match's result, the multiplier bar and the pay-out of the match's gold and gems.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Extensions.h"
#include "game/frame/Utilities.h"
#include "game/meta/RuleMath.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"
#include "game/ui/kit/EarningCollector.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/popups/PopUp.h"

namespace Tavrin {

namespace {

constexpr const char* kGemButtonPulse = "GemBtnPulse";
constexpr const char* kResultPop = "ResultPop";

// Both overloads accept null, so OpenEnd can run on a scene that lacks some of the controls.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The component's whole game object is switched, so its children go with it.
void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

/// Draws a whole control faded, icons and texts with it, as one that does nothing now.
void SetDimmed(engine::GameObject* object, bool dimmed) {
    // The group is added the first time the control is dimmed or restored and reused afterwards.
    // Restoring writes an alpha of 1 and leaves the group in place.
    if (!object) return;
    auto* group = object->GetComponent<engine::CanvasGroup>();
    if (!group) group = &object->AddComponent<engine::CanvasGroup>();
    group->alpha = dimmed ? PopUp::kDimmedAlpha : 1.f;
}

// The bar is taken to be the marker's parent; without a marker or a parent the result is null,
// which SetDimmed ignores.
engine::GameObject* MultiplierBar(const engine::Transform* mark) {
    return mark && mark->parent() ? &mark->parent()->gameObject() : nullptr;
}

std::string Plus(int64_t amount) {
    return "+" + Utilities::ShortenNumberToThousands(amount, 0);
}

}  // namespace

// The bar is symmetric, so the distance from its middle decides. At 96 the result is 5; at 97 the
// quotient 0.01 rounds up to 1 and gives 4, which holds up to 196; at 345 the quotient 2.49 rounds
// up to 3 and gives 2. The cap of 3 keeps 2 as the floor for positions further out.
int PopUp::GoldMultiplierAt(float x) {
    x = std::fabs(x);
    if (x <= 96.f) return 5;
    return 5 - std::min(static_cast<int>(std::ceil((x - 96.f) / 100.f)), 3);
}

// Without a marker the bar's start counts, which gives the lowest multiplier, 2.
int PopUp::goldMultiplier() const {
    return GoldMultiplierAt(multipliedEarningMark ? multipliedEarningMark->localPosition().x : kMarkerStart);
}

// Resets what the last showing left behind, fills in the result and stores the plain gold. The
// same object serves match after match, so what a tap or an award changes (dimming, scale, hidden
// marker, counters) has to be put back here.
void PopUp::OpenEnd() {
    Gamification& g = *Gamification::Instance;
    SetShown(content, true);
    SetShown(fader, false);
    const int rank = g.matchStats.ranking;
    goldPasses_ = 0;
    storedGoldPasses_ = 0;
    didCollectGems_ = false;
    // GoldMultiplierAt returns 2 to 5, so 0 matches none of them and the GoldMultiplierHandler
    // call below writes the text even if the last match ended on the same multiplier.
    shownMultiplier_ = 0;

    // The old tween goes first: one still running would pull the marker off the start position set
    // next.
    engine::Tweener::For(scene()).Cancel(kMarkerTween);
    if (multipliedEarningMark) {
        const glm::vec3 at = multipliedEarningMark->localPosition();
        multipliedEarningMark->SetLocalPosition(glm::vec3(kMarkerStart, at.y, at.z));
        SetShown(&multipliedEarningMark->gameObject(), true);
    }
    SetDimmed(MultiplierBar(multipliedEarningMark), false);
    if (claimBtn) SetDimmed(&claimBtn->gameObject(), false);

    // Ranks 1 to 3 show a medal, with rank 1 at index 0 of the sprites, and ranks from 4 on show
    // the badge. A rank below 1 shows neither, and the podium test also keeps the sprite index in
    // range.
    const bool podium = rank >= 1 && rank <= 3;
    SetShown(rankBadge, rank > 3);
    SetShown(medalImage, podium);
    if (rank > 3 && rankTxt) LocalText::Show(*rankTxt, [rank] { return Extensions::Rank(rank); });
    if (podium && medalImage) medalImage->SetSprite(medalSprites[static_cast<size_t>(rank - 1)]);
    // The result pops in.
    engine::GameObject* result =
        podium ? (medalImage ? &medalImage->gameObject() : nullptr) : rankBadge.get();
    if (engine::AnimationPlayer* pop = result ? result->GetComponent<engine::AnimationPlayer>() : nullptr)
        pop->Play(kResultPop);

    SwitchButtonInteraction({claimBtn}, true);
    // One flag drives the gem button's interaction, dimming and pulse together, so the button
    // never pulses while it cannot be tapped.
    const bool gems = g.didEarnEliminationGems() && g.multipliedMatchGemEarning() > 0;
    SwitchButtonInteraction({gemBtn}, gems);
    if (gemBtn) {
        // Undoes the shrinking that ShallAwardPlayer applies once the gems are paid.
        gemBtn->transform().SetLocalScale(glm::vec3(1.f));
        SetDimmed(&gemBtn->gameObject(), !gems);
        if (!gemBtnAnim) gemBtnAnim = gemBtn->gameObject().GetComponent<engine::AnimationPlayer>();
    }
    if (gemBtnAnim) {
        gemBtnAnim->Stop();
        gemBtnAnim->SetEnabled(gems);
        if (gems) gemBtnAnim->Play(kGemButtonPulse);
    }

    SetShown(noThanksBtn, false);
    // The marker is back at its start by now, so the run begins from there.
    StartRoutine(NoThanksSequence());

    if (gemEarningsTxt) gemEarningsTxt->SetText("+" + std::to_string(g.matchGemEarning()));
    if (gemEarningMultiplierTxt)
        gemEarningMultiplierTxt->SetText("+" + std::to_string(g.multipliedMatchGemEarning()));
    // Has to be read before PayOutMatchGold below, which scores the match. CollectGold later
    // multiplies this figure, so it must stay the value of one single pass.
    goldEarning_ = g.totalMatchGoldEarning();
    if (earningTxt) earningTxt->SetText(Plus(goldEarning_));
    GoldMultiplierHandler();

    // The match is scored and the gold no video can take away is stored in one change: a kill before any
    // tap keeps both. The coins only show it when they fly.
    const int64_t stored = g.PayOutMatchGold();
    // Marks the plain pass as stored, so that CollectGold(1) adds no gold and a video adds just
    // the passes beyond it.
    storedGoldPasses_ = 1;
    if (!earningCollectors.empty() && earningCollectors[0]) earningCollectors[0]->HoldStored(stored);

    SetShown(bonusTxt, podium);
    SetShown(bonusRibbon, podium);
    if (podium && bonusTxt) LocalText::Show(*bonusTxt, [&g] { return g.matchBonusPhrase(); });
    EventManager::Instance->SendAdEvent(AdActionType::HideBanner, RewardVideoType::None);
    // The order has to match statsTxt: eliminations, upgrades, collectibles.
    const int stats[3] = {g.matchStats.eliminateCount, g.matchStats.upgradeCount,
                          g.matchStats.collectibleCount};
    for (size_t i = 0; i < statsTxt.size(); ++i)
        if (statsTxt[i]) statsTxt[i]->SetText("x" + std::to_string(stats[i]));
}

// Sets the marker running and brings in the "no thanks" button after a delay. A claim during the
// delay does not stop the button from appearing; if the multiplied gold is already paid, a tap on
// it pays nothing more.
engine::Routine PopUp::NoThanksSequence() {
    if (multipliedEarningMark) {
        // The ping-pong run has no end of its own; it lasts until kMarkerTween is cancelled by a
        // tap or by the next opening. Each step calls the handler, so the text follows the marker.
        engine::Tweener::For(scene())
            .MoveLocalX(*multipliedEarningMark, kMarkerEnd, 0.f)
            .SetSpeed(kMarkerSpeed)
            .SetEase("easeInOutCubic")
            .SetPingPong()
            .SetName(kMarkerTween)
            .OnStep([this] { GoldMultiplierHandler(); });
    }
    // From here a tap on the claim button counts; EndButtonHandler ignores it while this is false.
    isMultiplierRunning = true;
    co_await engine::Wait(kNoThanksDelay);
    SetShown(noThanksBtn, true);
}

void PopUp::GoldMultiplierHandler() {
    const int multiplier = goldMultiplier();
    // Runs on each tween step, so it leaves early while the marker stays within one multiplier's
    // zone.
    if (multiplier == shownMultiplier_ || !multipliedEarningTxt || !Gamification::Instance) return;
    shownMultiplier_ = multiplier;
    // The plain match earning times the marker's multiplier; the pay-out multiplies the medal bonus in as
    // well.
    multipliedEarningTxt->SetText(
        Plus(RuleMath::SaturatingMul(Gamification::Instance->matchEarning(), multiplier)));
}

void PopUp::EndButtonHandler(const std::string& name) {
    if (name == "ClaimBtn") {
        if (!isMultiplierRunning) return;
        // Without an ad controller this test is passed over, and the tap goes on to stop the
        // marker and request the video.
        if (AdController::Instance && !AdController::Instance->isRewardedVideoAdAvailable()) {
            // No video to watch: the marker runs on, and the request says why by the button.
            EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo,
                                                RewardVideoType::GoldMultiplier);
            return;
        }
        if (claimBtn) claimBtn->SetInteractable(false);
        // The marker stays where it was tapped: that fixes the multiplier.
        engine::Tweener::For(scene()).Cancel(kMarkerTween);
        isMultiplierRunning = false;
        StartRoutine(RequestGoldVideo());
    } else if (name == "GemMultiplierBtn") {
        // Just the request: the gems are paid in ShallAwardPlayer once the video is granted.
        EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::GemMultiplier);
    } else if (name == "NoThanksBtn") {
        // The plain gold has been stored since the opening, so this normally just sends the coins
        // flying.
        CollectGold(1);
        if (claimBtn) claimBtn->SetInteractable(false);
        // The plain earning is taken: the bar and the video's offer step back, and no multiplier looks
        // chosen.
        engine::Tweener::For(scene()).Cancel(kMarkerTween);
        isMultiplierRunning = false;
        if (multipliedEarningMark) SetShown(&multipliedEarningMark->gameObject(), false);
        SetDimmed(MultiplierBar(multipliedEarningMark), true);
        if (claimBtn) SetDimmed(&claimBtn->gameObject(), true);
    }
}

// The stopped marker stays in view for the delay before the request goes out.
engine::Routine PopUp::RequestGoldVideo() {
    co_await engine::Wait(kGoldVideoDelay);
    EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::GoldMultiplier);
}

// The argument is the total number of passes the player should end up with, not an increment. With
// an earning of 50 and a video at 4, one pass is stored already, so 3 × 50 = 150 is added and 4
// passes fly. Had the plain pass flown before, 3 would fly. A repeated or lower total does
// nothing.
void PopUp::CollectGold(int passes) {
    // The coins fly once for the passes not shown yet; a video stores only the passes beyond those stored.
    if (passes <= goldPasses_ || earningCollectors.empty() || !earningCollectors[0]) return;
    EarningCollector& gold = *earningCollectors[0];
    if (passes > storedGoldPasses_) {
        const int64_t extra =
            RuleMath::SaturatingMul(goldEarning_, static_cast<int64_t>(passes - storedGoldPasses_));
        gold.HoldStored(Gamification::Instance->AddGold(extra));
        storedGoldPasses_ = passes;
    }
    const int shown = passes - goldPasses_;
    goldPasses_ = passes;
    if (goldEarning_ > 0) {
        gold.Deliver(goldEarning_, shown, glm::vec3(0.f));
    } else if (gold.completeEvent != GameEventType::None && gold.pendingCount() == 0) {
        // No coin would fly, so none would land to carry the screen on.
        EventManager::Instance->SendEvent(gold.completeEvent);
    }
}

void PopUp::ShallAwardPlayer(RewardVideoType rewardVideoType) {
    if (rewardVideoType == RewardVideoType::GemMultiplier) {
        // The flag is set before paying, so a second grant in the same showing pays nothing.
        if (type != PopUpType::End || didCollectGems_) return;
        didCollectGems_ = true;
        if (gemBtn) {
            gemBtn->SetInteractable(false);
            if (gemBtnAnim) {
                gemBtnAnim->Stop();
                gemBtnAnim->SetEnabled(false);
            }
            gemBtn->transform().SetLocalScale(glm::vec3(kUsedGemButtonScale));
        }
        const int64_t gems = Gamification::Instance->multipliedMatchGemEarning();
        // The gems go through the second collector, and a zero amount starts no collection.
        if (gems > 0 && earningCollectors.size() > 1 && earningCollectors[1])
            earningCollectors[1]->Collect(gems);
    } else if (rewardVideoType == RewardVideoType::GoldMultiplier) {
        if (claimBtn) claimBtn->SetInteractable(false);
        // Reads the marker where the claim tap stopped it, so it must not be moved between the tap
        // and the grant.
        if (type == PopUpType::End) CollectGold(goldMultiplier());
    }
}

void PopUp::EndAnimationEvent(const std::string& eventType) {
    if (eventType == "DidFadeIn") {
        // Halfway through, the fader covers the screen, so the swap is not seen. The body alone is
        // hidden; the pop-up stays active because the fader still has to play to its end.
        SetShown(content, false);
        EventManager::Instance->SendEvent(GameEventType::ShowMergeManager);
    } else if (eventType == "DidFadeOut") {
        SetShown(fader, false);
        // Closing comes before the callback, so whatever the callback opens finds this pop-up
        // gone. The league switch is asked for in between, also ahead of the callback.
        Hide();
        LeagueManager* leagues =
            Gamification::Instance ? Gamification::Instance->leagueManager.get() : nullptr;
        if (leagues && leagues->shallSwitchToNewest) leagues->SwitchToNewest();
        if (didFadeOut) didFadeOut();
    }
}

}  // namespace Tavrin
