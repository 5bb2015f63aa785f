/*
 * Checks how an award of gold, gems or cards is cut into coins, stored, flown and counted up in
 * the header. The tests call Collect on a collector of their own or on the player's, step frames
 * until no coin is pending, and compare stored amounts, header text and counted events. Gold and
 * gems are stored inside Collect, while the header follows the landings, so the old balance has to
 * be read before Collect.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "EarningsFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/arena/Player.h"
#include "game/ui/kit/EarningCollector.h"
#include "game/ui/kit/EarningsController.h"

namespace {

using Tavrin::Currency;
using Tavrin::EarningCollector;
using Tavrin::GameEventType;
using Tavrin::SoundEventType;

class EarningCollectorTest : public EarningsTest {
  protected:
    EarningCollector& MakeCollector(Currency currency) {
        EarningCollector& c =
            EarningCollector::Build(app_->scene(), nullptr, "TestCollector", currency, parts_.earnings);
        c.completeEvent = GameEventType::DidCompleteLevelEndEarnings;
        return c;
    }
    const std::string& GoldShown() const { return parts_.earnings->goldTxt->text(); }
};

// Each pass divides the earning by ten, rounding down, and its last piece takes the remainder: 25
// gives nine 2s and a 7. An earning below ten flies as single units, so 7 gives seven 1s.
TEST_F(EarningCollectorTest, APaymentSplitsIntoAtMostTenPiecesAPassAndPacesItsQueue) {
    const struct {
        int64_t earning;
        int multiplier;
        std::vector<int64_t> pieces;
        float gap;
    } cases[] = {
        {7, 1, std::vector<int64_t>(7, 1), 0.1f},
        {10, 1, std::vector<int64_t>(10, 1), 0.1f},
        {25, 1, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}, 0.1f},
        {1234, 3,
         [] {
             // Three passes of 1234 give 27 pieces of 123 and three of 127, 3702 in all; the
             // remainders stand last because the queue is kept in ascending order.
             std::vector<int64_t> v(27, 123);
             v.insert(v.end(), 3, 127);
             return v;
         }(),
         0.1f},
        // Fifty pieces still fly a coin every 0.1 s; a hundred fit into the five seconds.
        {50, 5, std::vector<int64_t>(50, 5), 0.1f},
        {100, 10, std::vector<int64_t>(100, 10), 0.05f},
    };
    for (const auto& c : cases) {
        // A new collector for each case keeps the pieces of the case before out of the compared
        // queue.
        EarningCollector& collector = MakeCollector(Currency::Gem);
        collector.Collect(c.earning, c.multiplier);
        EXPECT_EQ(collector.earnings, c.pieces) << c.earning << " x" << c.multiplier;
        EXPECT_FLOAT_EQ(collector.deliveryFreq, c.gap) << c.earning << " x" << c.multiplier;
    }
}

TEST_F(EarningCollectorTest, AHundredPiecesLandInFiveSecondsOneSoundEachAndTheEndComesOnce) {
    EarningCollector& gems = MakeCollector(Currency::Gem);
    const int64_t before = game().gem();
    const float start = engine::Time::time;
    gems.Collect(100, 10);
    EXPECT_EQ(game().gem(), before + 1000) << "stored at once";
    EXPECT_EQ(Count(GameEventType::ActivateTapBlocker), 1);
    ASSERT_TRUE(RunUntil([&] { return gems.pendingCount() == 0; }, 7.f));
    // A hundred gaps of 0.05 s make the 5 s, and the last coin gets another 0.25 s to land.
    EXPECT_NEAR(engine::Time::time - start, 5.f + 0.25f, 0.1f);
    EXPECT_EQ(Count(SoundEventType::GoldPurchase), 100);
    EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
    EXPECT_EQ(Count(GameEventType::DeactivateTapBlocker), 1);
    EXPECT_EQ(parts_.earnings->gemTxt->text(), std::to_string(before + 1000));
    EXPECT_LE(gems.itemPool.size(), 10u) << "landed coins are reused";
}

TEST_F(EarningCollectorTest, APaymentJoiningAFlyingQueueEndsWithTheVeryLastCoin) {
    EarningCollector& gold = MakeCollector(Currency::Gold);
    const int64_t before = game().gold();
    gold.Collect(10);
    Run(0.35f);
    ASSERT_GT(gold.pendingCount(), 0);
    // Some coins must have landed and some must still be pending, or the second payment would not
    // join a live queue.
    ASSERT_LT(gold.pendingCount(), 10);
    // Nine 2s and a 7 join the remaining 1s. With the first ten pieces that makes the 20 sounds
    // counted below; the blocker is raised once a payment but lowered once for both.
    gold.Collect(25);
    EXPECT_TRUE(std::is_sorted(gold.earnings.begin(), gold.earnings.end()));
    EXPECT_EQ(game().gold(), before + 35);
    ASSERT_TRUE(RunUntil([&] { return gold.pendingCount() == 0; }, 4.f));
    EXPECT_EQ(Count(SoundEventType::GoldPurchase), 20);
    EXPECT_EQ(Count(GameEventType::DidCompleteLevelEndEarnings), 1);
    EXPECT_EQ(Count(GameEventType::ActivateTapBlocker), 2);
    EXPECT_EQ(Count(GameEventType::DeactivateTapBlocker), 1);
    EXPECT_EQ(GoldShown(), std::to_string(before + 35));
}

TEST_F(EarningCollectorTest, TheHeaderCountsUpAsCoinsLandWhileTheStoreHoldsTheWholeAward) {
    EarningCollector& gold = MakeCollector(Currency::Gold);
    const int64_t before = game().gold();
    gold.Collect(500);
    EXPECT_EQ(engine::KeyValueStore::Current().GetString("Gold", ""), std::to_string(before + 500));
    EXPECT_EQ(GoldShown(), std::to_string(before)) << "nothing has landed yet";
    std::vector<int64_t> shown;
    // Reading the header after each frame catches every step: 500 flies as ten pieces of 50, so
    // the texts run from the old balance through +50 and +100 to +500. Two coins landing in one
    // frame would lose a step.
    while (gold.pendingCount() > 0) {
        app_->RunFrame();
        const int64_t now = std::stoll(GoldShown());
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    ASSERT_EQ(shown.size(), 11u) << "once before the first landing, then once a coin";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), before + 500);
}

TEST_F(EarningCollectorTest, AStartLocationWinsAndADisabledBlockerIsNeverRaised) {
    EarningCollector& gems = MakeCollector(Currency::Gem);
    engine::GameObject& from = app_->scene().CreateObject("From");
    from.transform().SetPosition({1.f, 2.f, 0.f});
    gems.startLocation = &from.transform();
    gems.disableTapBlocker = true;
    gems.completeEvent = GameEventType::None;
    // startLocation is set, so the position passed here is ignored.
    gems.Collect(3, glm::vec3(-4.f, -4.f, 0.f));
    EXPECT_EQ(gems.startPos, glm::vec3(1.f, 2.f, 0.f));
    // A zero payment adds no piece: the three sounds counted below all belong to the first call.
    gems.Collect(0);
    ASSERT_TRUE(RunUntil([&] { return gems.pendingCount() == 0; }, 2.f));
    EXPECT_EQ(Count(GameEventType::ActivateTapBlocker) + Count(GameEventType::DeactivateTapBlocker), 0);
    EXPECT_EQ(Count(SoundEventType::GoldPurchase), 3);
}

TEST_F(EarningCollectorTest, TheCardGroupShowsFromTheFirstCardCreditAndCardFlightsCreditNothing) {
    Tavrin::EarningsController& header = *parts_.earnings;
    header.Refresh();
    EXPECT_FALSE(header.cards->activeSelf());
    EXPECT_TRUE(header.golds->activeSelf());
    EXPECT_TRUE(header.gems->activeSelf());
    game().SetCard(1);
    EXPECT_TRUE(header.cards->activeSelf()) << "the Earnings refresh reaches the header";
    EXPECT_EQ(header.cardTxt->text(), "1");
    // A card collector only flies the cards the caller has put in the deck.
    EarningCollector& cards = MakeCollector(Currency::Card);
    // Unlike gold and gems, cards are not credited by Collect, so the deck and the header both
    // keep their 1 after two cards have landed.
    cards.Collect(2);
    EXPECT_EQ(header.cardTxt->text(), "1");
    ASSERT_TRUE(RunUntil([&] { return cards.pendingCount() == 0; }, 2.f));
    EXPECT_EQ(game().card(), 1);
    EXPECT_EQ(header.cardTxt->text(), "1");
    EXPECT_EQ(Count(SoundEventType::GoldPurchase), 2);
}

TEST_F(EarningCollectorTest, AnEliminationsGemsFlyFromTheUsersCharacterAndLeaveTheStickFree) {
    Tavrin::Player& player = *parts_.arena.player;
    ASSERT_TRUE(player.earningCollector);
    const int64_t before = game().gem();
    // The player holds its collector as a callable. The gems are stored within the call, and the
    // tap blocker stays down because the match is still being played.
    player.earningCollector(4);
    EXPECT_EQ(game().gem(), before + 4);
    EXPECT_EQ(parts_.earnings->gemTxt->text(), std::to_string(before)) << "counted up as the gems land";
    EXPECT_TRUE(RunUntil([&] { return parts_.earnings->gemTxt->text() == std::to_string(before + 4); }, 2.f));
    EXPECT_EQ(Count(GameEventType::ActivateTapBlocker), 0);
}

}  // namespace
