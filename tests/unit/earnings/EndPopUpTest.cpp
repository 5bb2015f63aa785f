/*
 * Plays the end-of-match pop-up from opening to closing and checks what it shows, stores and asks
 * the ad service for. Opening it already stores the plain gold; No thanks then sends the coins
 * off, and a granted video adds the rest of the multiple. The tests click buttons, send award
 * events in place of a watched video and step time, because No thanks appears after two seconds
 * and a claim waits one second before it asks. The balance and award noted just before opening are
 * the base for the gold checks.
 */
#include <string>

#include "CountingNew.h"
#include "EarningsFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerScript.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/services/AdController.h"
#include "game/services/LocalAdNetwork.h"
#include "game/state/LeagueManager.h"
#include "game/ui/kit/EarningCollector.h"
#include "game/ui/kit/EarningsController.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/popups/PopUp.h"

namespace {

using Tavrin::AdActionType;
using Tavrin::GameEventType;
using Tavrin::PopUp;
using Tavrin::RewardVideoType;
using Tavrin::Texts;

class EndPopUpTest : public EarningsTest {
  protected:
    /// A finished match of 12 with that result, and the End pop-up opened on it.
    void Open(int rank, int eliminations) {
        game().startParticipantsCount = 12;
        game().matchStats.ranking = rank;
        game().matchStats.eliminateCount = eliminations;
        game().matchStats.upgradeCount = 3;
        game().matchStats.collectibleCount = 41;
        // Both amounts are read before Show, because Show already adds the plain gold to the
        // balance; read later, gold_ would contain the award and the sums below would count it
        // twice.
        award_ = game().totalMatchGoldEarning();
        gold_ = game().gold();
        end().Show();
    }
    /// The stored profile as the next launch reads it, once this game is gone.
    std::unique_ptr<engine::KeyValueStore> Relaunch() {
        // The game goes first and its store second, so that what is read back comes from the file
        // and not from memory. After this call end(), parts_ and references to the old store must
        // not be used.
        app_.reset();
        engine::KeyValueStore::SetCurrent(nullptr);
        return engine::KeyValueStore::Open(folder_ / "prefs.sqlite");
    }
    PopUp& end() const { return *parts_.levelEnd; }
    bool Shown(const engine::Component* c) const { return c->gameObject().activeInHierarchy(); }
    void Grant(RewardVideoType purpose) {
        // Sends the award event straight to its listeners, so a test can grant a video that was
        // not requested or grant the same one twice.
        Tavrin::EventManager::Instance->SendAdEvent(AdActionType::AwardRewardVideo, purpose);
    }
    bool CoinsLanded() {
        // The first collector carries the gold, and it is done when its queue is empty; a queue
        // still busy after eight seconds makes this false.
        return RunUntil([&] { return end().earningCollectors[0]->pendingCount() == 0; }, 8.f);
    }

    int64_t award_ = 0;
    int64_t gold_ = 0;
};

using GoldMultiplier = FreshStart;

// The zones mirror around zero and keep their outer edge: 96 still pays 5, 196 still pays 4, 296
// still pays 3, and beyond that the multiplier is 2.
TEST_F(GoldMultiplier, ZonesRunFromFiveInTheMiddleToTwoAtTheEnds) {
    const struct {
        float x;
        int multiplier;
    } cases[] = {{0.f, 5},   {96.f, 5},  {-96.f, 5},  {97.f, 4},  {-97.f, 4}, {196.f, 4},
                 {197.f, 3}, {296.f, 3}, {-296.f, 3}, {297.f, 2}, {345.f, 2}, {-345.f, 2}};
    for (const auto& c : cases) EXPECT_EQ(PopUp::GoldMultiplierAt(c.x), c.multiplier) << c.x;
}

// Ranks 1 and 3 stand for the podium, 4 and 12 for the places below it. Both groups run with and
// without eliminations, because those switch the gem side on or off independently of the rank.
TEST_F(EndPopUpTest, TheResultShowsAMedalOnThePodiumAndTheOrdinalBelowIt) {
    const engine::SpriteAtlas& atlas = engine::SpriteAtlas::Default();
    const struct {
        int rank;
        int eliminations;
        const char* medal;  // nullptr: the badge with the ordinal
        bool ordinal;
        const char* phrase;  // the medal's text id
    } cases[] = {
        {1, 0, "medal_gold", false, "medal.gold"},
        {1, 2, "medal_gold", false, "medal.gold"},
        {3, 1, "medal_bronze", false, "medal.bronze"},
        {4, 0, nullptr, true, nullptr},
        {4, 3, nullptr, true, nullptr},
        {12, 0, nullptr, true, nullptr},
        {12, 1, nullptr, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + ", " + std::to_string(c.eliminations) +
                     " eliminations");
        Open(c.rank, c.eliminations);
        EXPECT_EQ(Shown(end().medalImage), c.medal != nullptr);
        EXPECT_EQ(end().rankBadge->activeInHierarchy(), c.ordinal);
        EXPECT_EQ(Shown(end().bonusTxt), c.phrase != nullptr);
        if (c.medal) {
            EXPECT_EQ(end().medalImage->sprite(), atlas.Find(c.medal));
        }
        if (c.ordinal) {
            EXPECT_EQ(end().rankTxt->text(), Texts::Ordinal(c.rank));
        }
        if (c.phrase) {
            // With n left empty the text is the wording in front of the number, so a match at
            // position 0 holds whatever bonus follows it.
            const std::string phrase =
                Texts::Format("medal.bonus", {{"medal", Texts::Get(c.phrase)}, {"n", ""}});
            EXPECT_EQ(end().bonusTxt->text().rfind(phrase, 0), 0u) << end().bonusTxt->text();
        }
        EXPECT_EQ(end().statsTxt[0]->text(), "x" + std::to_string(c.eliminations));
        EXPECT_EQ(end().statsTxt[1]->text(), "x3");
        EXPECT_EQ(end().statsTxt[2]->text(), "x41");
        EXPECT_EQ(end().earningTxt->text(), "+" + Tavrin::Utilities::ShortenNumberToThousands(award_, 0));
        EXPECT_GT(award_, 0);
        const int64_t gems = game().matchGemEarning();
        EXPECT_EQ(end().gemEarningsTxt->text(), "+" + std::to_string(gems));
        EXPECT_EQ(end().gemEarningMultiplierTxt->text(),
                  "+" + std::to_string(game().multipliedMatchGemEarning()));
        // No eliminations means no gems, and then the button and its animation are both off.
        EXPECT_EQ(gems > 0, c.eliminations > 0);
        EXPECT_EQ(end().gemBtn->interactable(), c.eliminations > 0);
        EXPECT_EQ(end().gemBtnAnim->enabled(), c.eliminations > 0);
        EXPECT_TRUE(end().claimBtn->interactable());
        EXPECT_FALSE(Shown(end().noThanksBtn));
        // The marker starts in an outermost zone, so the first offer shown is twice the match
        // earning.
        EXPECT_EQ(end().multipliedEarningMark->localPosition().x, PopUp::kMarkerStart);
        EXPECT_EQ(end().goldMultiplier(), 2);
        EXPECT_EQ(end().multipliedEarningTxt->text(),
                  "+" + Tavrin::Utilities::ShortenNumberToThousands(game().matchEarning() * 2, 0));
        // Closed again so that the next case opens the pop-up afresh in the same game.
        end().Hide();
    }
}

TEST_F(EndPopUpTest, ClaimStopsTheMarkerAsksForTheVideoASecondLaterAndItsGrantPaysTheMultiple) {
    Open(2, 1);
    const float opened = engine::Time::time;
    Run(0.5f);
    EXPECT_NE(end().multipliedEarningMark->localPosition().x, PopUp::kMarkerStart) << "the marker runs";
    ASSERT_TRUE(end().isMultiplierRunning);
    end().claimBtn->Click();
    // Position and multiplier are read right after the click, before another frame runs: the
    // marker must stay at this place and the grant must pay this multiple.
    const float stoppedAt = end().multipliedEarningMark->localPosition().x;
    const int multiplier = end().goldMultiplier();
    EXPECT_FALSE(end().claimBtn->interactable());
    // The click came 0.5 s after opening. At 1.4 s there is no request yet, at 1.6 s there is one,
    // and its time stamp must lie within two frames of 1.5 s.
    Run(0.9f);
    EXPECT_TRUE(videoRequests_.empty());
    Run(0.2f);
    ASSERT_EQ(videoRequests_.size(), 1u);
    EXPECT_EQ(videoRequests_[0].purpose, RewardVideoType::GoldMultiplier);
    EXPECT_NEAR(videoRequests_[0].time - opened, 1.5f, 2.f / 60.f);
    // A second tap does nothing; the way out is there at two seconds all the same.
    end().isMultiplierRunning = false;
    engine::PointerScript::TapObject("ClaimBtn");
    // Brings the clock to 2.1 s after opening, just past the moment No thanks appears.
    Run(0.5f);
    EXPECT_EQ(videoRequests_.size(), 1u);
    EXPECT_TRUE(Shown(end().noThanksBtn));
    EXPECT_EQ(end().multipliedEarningMark->localPosition().x, stoppedAt)
        << "the marker stays where it stopped";

    // The plain award was stored on opening, so the grant adds only the remaining parts: at a
    // multiplier of 4 it stores three more awards on top of the first.
    Grant(RewardVideoType::GoldMultiplier);
    EXPECT_EQ(game().gold(), gold_ + award_ * multiplier);
    ASSERT_TRUE(CoinsLanded());
    EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
    EXPECT_EQ(parts_.earnings->goldTxt->text(), std::to_string(gold_ + award_ * multiplier));
}

TEST_F(EndPopUpTest, TheGoldIsPaidOnceWhateverArrivesAfterNoThanks) {
    Open(5, 0);
    // No thanks appears two seconds in, so the tap has to come after that.
    Run(2.1f);
    ASSERT_TRUE(engine::PointerScript::TapObject("NoThanksBtn"));
    // A tap sent through the pointer gets one frame to take effect, whereas Click on the button
    // acts at once.
    Frames(1);
    EXPECT_EQ(game().gold(), gold_ + award_);
    EXPECT_FALSE(end().claimBtn->interactable());
    end().noThanksBtn->Click();
    EXPECT_EQ(game().gold(), gold_ + award_) << "a second tap pays nothing";
    // A video granted late still pays what it promised, not the plain gold again on top.
    const int multiplier = end().goldMultiplier();
    // The late grant lifts the total to the multiple instead of adding the multiple: an award of
    // 100 at 3 goes from 100 to 300, not to 400.
    Grant(RewardVideoType::GoldMultiplier);
    EXPECT_EQ(game().gold(), gold_ + award_ * multiplier);
    Grant(RewardVideoType::GoldMultiplier);
    EXPECT_EQ(game().gold(), gold_ + award_ * multiplier);
    Grant(RewardVideoType::GemMultiplier);
    EXPECT_EQ(game().gem(), 0) << "no eliminations, no gems";
}

TEST_F(EndPopUpTest, QuittingRightAfterNoThanksKeepsTheWholeAward) {
    Open(1, 0);
    Run(2.1f);
    ASSERT_TRUE(engine::PointerScript::TapObject("NoThanksBtn"));
    Frames(1);
    // Enough coins must still be pending here, or the test would not show that the store runs
    // ahead of the header.
    ASSERT_GT(end().earningCollectors[0]->pendingCount(), 5) << "the coins are still in the air";
    EXPECT_EQ(Relaunch()->GetString("Gold", ""), std::to_string(gold_ + award_));
}

// The match is scored and its plain gold stored in one commit as the pop-up opens, so a game killed before
// any tap keeps the medal, the league step and the gold together; the header only counts the gold up as the
// coins land.
TEST_F(EndPopUpTest, OpeningStoresTheScoringWithThePlainGoldInOneCommitThatOutlivesAKill) {
    engine::KeyValueStore& live = engine::KeyValueStore::Current();
    // Taken before opening, so that the league step can be told from what was stored already.
    const std::string leagues = live.GetString("PlayerLeagueData");
    int commits = 0;
    // The listener is set just around Open, so the count covers the opening alone and the
    // reference to the local counter is gone before the test ends.
    engine::KeyValueStore::SetCommitListener([&] { ++commits; });
    Open(1, 0);
    engine::KeyValueStore::SetCommitListener(nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(game().gold(), gold_ + award_);
    // Runs past the moment No thanks appears: as long as nothing is chosen, the header keeps the
    // old gold although the store has the new one.
    Run(2.5f);
    EXPECT_EQ(parts_.earnings->goldTxt->text(), std::to_string(gold_)) << "no coin has flown";
    // The contents are copied while the game still runs, because Relaunch closes this store and
    // live must not be used afterwards.
    const auto scored = live.All();
    const auto store = Relaunch();
    EXPECT_EQ(store->All(), scored);
    EXPECT_EQ(store->GetString("Gold", ""), std::to_string(gold_ + award_));
    // One first place gives one medal in the first of the three counts.
    EXPECT_EQ(store->GetString("Medals", ""), "1,0,0");
    EXPECT_NE(store->GetString("PlayerLeagueData"), leagues) << "the league won is stored";
}

// A granted video stores exactly what it adds over the plain gold, once, in one commit, whether it comes
// before or after "no thanks"; the coins and the header show the whole multiple.
TEST_F(EndPopUpTest, AGrantedVideoStoresOnlyTheExtraPassesOnceInOneCommit) {
    // Both orders run in one game. Open notes the balance anew each time, so the second round
    // starts from what the first one left.
    for (const bool noThanksFirst : {false, true}) {
        SCOPED_TRACE(noThanksFirst ? "no thanks, then the video" : "the video alone");
        Open(2, 0);
        Run(2.1f);
        // When the video comes alone the marker is still moving, so no frame may run between this
        // reading and the grant that pays by it.
        const int multiplier = end().goldMultiplier();
        ASSERT_GE(multiplier, 2);
        if (noThanksFirst) end().noThanksBtn->Click();
        int commits = 0;
        engine::KeyValueStore::SetCommitListener([&] { ++commits; });
        // The second grant and the No thanks after it must add no commit. For an award of 100 at
        // 4, opening stored 100 and the one commit counted here stores the other 300.
        Grant(RewardVideoType::GoldMultiplier);
        Grant(RewardVideoType::GoldMultiplier);
        end().noThanksBtn->Click();
        engine::KeyValueStore::SetCommitListener(nullptr);
        EXPECT_EQ(commits, 1);
        EXPECT_EQ(engine::KeyValueStore::Current().GetString("Gold", ""),
                  std::to_string(gold_ + award_ * multiplier));
        ASSERT_TRUE(CoinsLanded());
        EXPECT_EQ(parts_.earnings->goldTxt->text(), std::to_string(gold_ + award_ * multiplier));
        // The pop-up has to close by itself before the next round opens it again.
        ASSERT_TRUE(RunUntil([&] { return !end().isShown(); }, 3.f));
    }
}

TEST_F(EndPopUpTest, AGemVideoPaysTheMultipliedGemsAndLeavesItsButtonSmallAndSpent) {
    Open(6, 2);
    // Read after opening, so the difference checked below is what the grant alone pays.
    const int64_t gems = game().gem();
    ASSERT_TRUE(engine::PointerScript::TapObject("GemMultiplierBtn"));
    Frames(1);
    // Unlike the claim, the gem button asks for its video without waiting a second.
    ASSERT_EQ(videoRequests_.size(), 1u);
    EXPECT_EQ(videoRequests_[0].purpose, RewardVideoType::GemMultiplier);
    Grant(RewardVideoType::GemMultiplier);
    EXPECT_EQ(game().gem(), gems + game().multipliedMatchGemEarning());
    EXPECT_FALSE(end().gemBtn->interactable());
    EXPECT_FALSE(end().gemBtnAnim->enabled());
    // The button is disabled at once, but its smaller scale is given two frames to show.
    Frames(2);
    EXPECT_EQ(end().gemBtn->transform().localScale(), glm::vec3(PopUp::kUsedGemButtonScale));
}

TEST_F(EndPopUpTest, TheLastCoinFadesIntoTheNextScreenAndThePopUpCloses) {
    game().leagueManager->shallSwitchToNewest = true;
    Open(7, 0);
    Run(2.1f);
    end().noThanksBtn->Click();
    ASSERT_TRUE(CoinsLanded());
    // The ending runs in steps. With the last coin the fader comes on; within a second the content
    // is hidden and the merge screen is asked for behind it; only then does the pop-up close and
    // switch the fader off.
    EXPECT_TRUE(end().fader->activeSelf());
    EXPECT_EQ(Count(GameEventType::ShowMergeManager), 0);
    ASSERT_TRUE(RunUntil([&] { return Count(GameEventType::ShowMergeManager) == 1; }, 1.f));
    EXPECT_FALSE(end().content->activeSelf());
    EXPECT_TRUE(end().isShown());
    ASSERT_TRUE(RunUntil([&] { return !end().isShown(); }, 1.f));
    EXPECT_FALSE(end().fader->activeSelf());
    EXPECT_FALSE(game().leagueManager->shallSwitchToNewest) << "switched to the newest league";
    EXPECT_TRUE(parts_.levelStart->startBattleBtn->gameObject().activeInHierarchy())
        << "the way into the next match";
}

TEST_F(EndPopUpTest, WithoutAVideoClaimSaysSoAndNoThanksStillPays) {
    Tavrin::AdNetwork::SetCurrent(std::make_unique<Tavrin::LocalAdNetwork>(Tavrin::AdAvailability::None));
    std::vector<std::string> alerts;
    Tavrin::EventManager::alertEvent->AddListener(this, [&](const std::string& m) { alerts.push_back(m); });
    Open(8, 0);
    end().claimBtn->Click();
    // With no video available the request and the alert come within the click itself, without the
    // usual second of waiting, and the marker is not stopped.
    ASSERT_EQ(videoRequests_.size(), 1u);
    EXPECT_EQ(alerts, std::vector<std::string>{Tavrin::AdController::kNoVideoAlert});
    // Said by the button; the marker runs on and the claim stays for a later try.
    ASSERT_NE(Tavrin::RefusalNote::Instance, nullptr);
    EXPECT_EQ(Tavrin::RefusalNote::Instance->shownText(), Tavrin::Texts::Get("refusal.noVideo"));
    EXPECT_TRUE(end().claimBtn->interactable());
    EXPECT_TRUE(end().isMultiplierRunning);
    Run(2.1f);
    ASSERT_TRUE(engine::PointerScript::TapObject("NoThanksBtn"));
    Frames(1);
    EXPECT_EQ(game().gold(), gold_ + award_);
    ASSERT_TRUE(CoinsLanded());
    EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
}

// The player looks at the running marker for as long as they like: those frames allocate nothing.
TEST_F(EndPopUpTest, TheRunningMarkerAllocatesNothingFromFrameToFrame) {
    Open(4, 1);
    // Runs past two seconds first, so that the appearance of No thanks is over before the count
    // starts.
    Run(2.5f);
    const long before = counting_new::allocations.load();
    Run(1.f);
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    // Makes sure the marker was still moving in the measured second, since a stopped one would
    // prove nothing.
    EXPECT_TRUE(end().isMultiplierRunning);
}

// No thanks takes the plain earning: the marker goes and the bar and the video's offer fade, so no multiplier
// looks chosen. A match without gems fades the gem button too, and a tap on it says why.
TEST_F(EndPopUpTest, NoThanksLooksLikeNoMultiplierAndAnEmptyGemOfferSaysWhy) {
    Open(8, 0);
    // An object without a CanvasGroup counts as fully visible, so a missing fade fails the check
    // instead of reading through a null pointer.
    const auto alpha = [](const engine::Transform* c) {
        const auto* group = c->gameObject().GetComponent<engine::CanvasGroup>();
        return group ? group->alpha : 1.f;
    };
    // Without eliminations the gem button is off from the start, yet a tap on it is still answered
    // with a note and sends no video request.
    ASSERT_FALSE(end().gemBtn->interactable());
    EXPECT_FLOAT_EQ(alpha(&end().gemBtn->transform()), PopUp::kDimmedAlpha)
        << "it looks as it acts: it does nothing";
    ASSERT_TRUE(engine::PointerScript::TapObject("GemMultiplierBtn"));
    Frames(1);
    EXPECT_EQ(Tavrin::RefusalNote::Instance->shownText(), Texts::Get("refusal.noGemsEarned"));
    EXPECT_TRUE(videoRequests_.empty());

    Run(2.1f);
    ASSERT_TRUE(engine::PointerScript::TapObject("NoThanksBtn"));
    Frames(1);
    EXPECT_FALSE(end().isMultiplierRunning);
    EXPECT_FALSE(end().multipliedEarningMark->gameObject().activeInHierarchy()) << "no multiplier marked";
    EXPECT_FLOAT_EQ(alpha(&end().claimBtn->transform()), PopUp::kDimmedAlpha);
    // The bar is the marker's parent. It must fade as a group even though the marker on it is
    // already hidden.
    EXPECT_FLOAT_EQ(alpha(end().multipliedEarningMark->parent()), PopUp::kDimmedAlpha)
        << "the bar steps back";
    ASSERT_TRUE(CoinsLanded());
    EXPECT_EQ(game().gold(), gold_ + award_) << "the plain earning, once";
}

}  // namespace
