/*
 * Launches the whole game on a prepared profile and works the merge board through pointer input,
 * then compares the formation, purses, sounds and visible widgets with what the rules ask. A test
 * starts with Launch, which fills the store before the scene is built, because the game reads its
 * state from there. Gestures go through Drag and Tap or are pushed as single pointer events, and
 * frames must run before their effect can be checked. A test that launches more than once drops
 * the old app between cases, so that no state carries over.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CountingNew.h"
#include "ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "game/frame/Texts.h"
#include "game/scene/Engine.h"
#include "game/state/DailyReward.h"
#include "game/state/Gamification.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/board/MergeSlot.h"
#include "game/ui/kit/RefusalNote.h"

namespace {

using Tavrin::Config;
using Tavrin::Gamification;
using Tavrin::MergeManager;
using Tavrin::MergeSlot;
using Tavrin::SoundEventType;

/// The real game on the merge board: a profile that has played once, with the given formation and purses.
class MergeBoardScreenTest : public ScriptTest {
  protected:
    // In a formation a positive number is a card of that level, 0 an empty slot and -1 a locked
    // one, so the default is one level-1 card and two empty slots. The deck is a comma-separated
    // list of card levels. Tutorial step 2 is the finished tutorial, so no hint gets in the way
    // unless a case asks for one.
    struct Profile {
        std::string formation = "1,0,0";
        long long gold = 0;
        long long gem = 0;
        long long card = 0;
        std::string cardDeck = "";
        int tutorial = 2;
        int startLevel = 1;
        /// Cards bought so far: past the free first card unless a case says otherwise.
        int purchaseCount = 1;
    };

    /// A fresh launch on a profile that holds only what the case gives.
    void Launch(const Profile& p) {
        engine::KeyValueStore& store = engine::KeyValueStore::Current();
        for (const auto& [key, value] : store.All()) store.DeleteKey(key);
        Config::Reset();
        sounds.clear();
        // One match played makes the game open on the board, which the wait below relies on.
        store.SetInt("MatchCount", 1);
        store.SetInt("PlayerStartLevel", p.startLevel);
        store.SetString("Formation", p.formation);
        store.SetString("Gold", std::to_string(p.gold));
        store.SetString("Gem", std::to_string(p.gem));
        store.SetString("Card", std::to_string(p.card));
        store.SetString("CardDeck", p.cardDeck);
        store.SetInt("MergeTutorial", p.tutorial);
        store.SetInt("PurchaseCount", p.purchaseCount);
        // The old app has to go before the new one is built: assigning over it would construct the
        // second while the first is still alive.
        app_.reset();
        app_ = std::make_unique<engine::App>(
            [this](engine::Scene& scene) { parts_ = Tavrin::GameScene::Build(scene); });
        // The bus opens its channels when the scene's build is over.
        Tavrin::EventManager::soundEvent->AddListener(this,
                                                      [this](SoundEventType s) { sounds.push_back(s); });
        // Gives the board up to 240 frames, 4 seconds at 60 frames a second, and stops as soon as
        // it is shown.
        for (int i = 0; i < 240 && !(parts_.mergeManager && parts_.mergeManager->isShown()); ++i)
            app_->RunFrame();
        ASSERT_TRUE(parts_.mergeManager->isShown()) << "a user who has played opens on the board";
        Frames(2);
        // Sounds of the launch itself are dropped, so a test sees just those its own actions
        // cause.
        sounds.clear();
    }

    void TearDown() override {
        // The app goes first, while the fixture it was built on is still set up.
        app_.reset();
        ScriptTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->RunFrame();
    }
    MergeManager& board() { return *parts_.mergeManager; }
    Gamification& game() { return *parts_.gamification; }
    // An unknown name is recorded as a failure but does not stop the test: the caller then gets
    // the point (0, 0).
    glm::vec2 Centre(const std::string& name) {
        glm::vec2 at{0.f};
        EXPECT_TRUE(engine::PointerScript::CentreOf(name, at)) << name;
        return at;
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        engine::PointerScript::Drag(from, to);
        Frames(2);
    }
    void Tap(const std::string& name) {
        // A failed assertion leaves only this helper, and the calling test goes on with its next
        // line.
        ASSERT_TRUE(engine::PointerScript::TapObject(name)) << name;
        Frames(2);
    }
    // Looks at the whole chain of parents, so a button that is active itself but sits under a
    // hidden parent counts as not shown. Null counts as not shown too.
    bool Shown(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

    std::unique_ptr<engine::App> app_;
    std::vector<SoundEventType> sounds;
};

TEST_F(MergeBoardScreenTest, DropsGoWhereTheRulesSayAndEveryOtherDropGoesBack) {
    const struct {
        const char* what;
        std::string formation;
        std::string from, to;  // slot names; an empty target drops above the board
        std::vector<int> after;
        // The merge has a sound of its own, while a refused drop sounds the same as a plain move.
        // The formation is therefore what tells those two apart.
        SoundEventType sound;
    } cases[] = {
        {"onto an empty slot", "1,0,0", "MergeSlot0", "MergeSlot2", {0, 0, 1}, SoundEventType::CardDrop},
        {"equal cards merge", "1,1,0", "MergeSlot1", "MergeSlot0", {2, 0, 0}, SoundEventType::CardMerge},
        {"onto a locked slot",
         "1,0,0,-1",
         "MergeSlot0",
         "MergeSlot3",
         {1, 0, 0, -1},
         SoundEventType::CardDrop},
        {"onto another level", "2,1,0", "MergeSlot1", "MergeSlot0", {2, 1, 0}, SoundEventType::CardDrop},
        {"outside every slot", "1,0,0", "MergeSlot0", "", {1, 0, 0}, SoundEventType::CardDrop},
        {"back onto its source", "1,0,0", "MergeSlot0", "MergeSlot0", {1, 0, 0}, SoundEventType::CardDrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch({.formation = c.formation, .gem = 5});
        // The centres are looked up after the launch, since where a slot lies depends on how many
        // the formation has.
        const glm::vec2 to = c.to.empty() ? glm::vec2(540.f, 300.f) : Centre(c.to);
        Drag(Centre(c.from), to);
        EXPECT_EQ(game().formation, c.after);
        // The stored text must match the state in memory: {1, 0, 0, -1} is expected as "1,0,0,-1".
        // A drop that changed one without the other would be lost or undone at the next launch.
        EXPECT_EQ(
            engine::KeyValueStore::Current().GetString("Formation"), c.after.empty() ? "" : [&] {
                std::string s;
                for (size_t i = 0; i < c.after.size(); ++i) s += (i ? "," : "") + std::to_string(c.after[i]);
                return s;
            }());
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back(), c.sound);
        EXPECT_FALSE(board().dragSlot->gameObject().activeSelf()) << "the floating card is put away";
        EXPECT_EQ(board().draggedSlot, nullptr);
        // The frames mark equal cards during a drag, so none may stay lit after the drop, whether
        // it was accepted or not.
        for (MergeSlot* slot : board().activeSlots) EXPECT_FALSE(slot->frame->gameObject().activeSelf());
        if (c.sound == SoundEventType::CardMerge) {
            EXPECT_EQ(game().playerStartLevel(), 2) << "the merge made a higher card";
            EXPECT_EQ(game().gem(), 5 + game().GetMergeGemEarning()) << "the merge pays its gems";
            EXPECT_EQ(board().characterLevel, 2) << "the stand shows the new start level";
        }
        app_.reset();
    }
}

TEST_F(MergeBoardScreenTest, TheLastMergeOfAMergeBoosterIsBoostedToo) {
    Launch({.formation = "1,1,0", .gem = 5});
    ASSERT_TRUE(Config::dailyRewardsEnabled());
    // Read before the booster is set, so that it is the plain amount the doubled one is measured
    // against.
    const int plain = game().GetMergeGemEarning();
    // A count of 1 is the edge case: the same merge has to be paid at the double rate and use the
    // booster up. Spending the use before working out the pay would give 5 + plain instead of 5 +
    // 2 * plain.
    game().activeDailyReward =
        Tavrin::DailyReward{.type = Tavrin::DailyRewardType::MergeGemEarnings, .rate = 2.f, .count = 1};
    Drag(Centre("MergeSlot1"), Centre("MergeSlot0"));
    EXPECT_EQ(game().formation, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(game().gem(), 5 + 2 * plain) << "the booster's one use pays double";
    EXPECT_FALSE(game().activeDailyReward.has_value()) << "and is spent";
}

TEST_F(MergeBoardScreenTest, TheFloatingCardFollowsTheFingerAndEqualCardsLightUp) {
    Launch({.formation = "1,1,2"});
    const glm::vec2 from = Centre("MergeSlot0");
    // The phases are pushed one by one, with a frame after each, so the board can be examined in
    // the middle of the drag.
    engine::PointerInput::Push({engine::PointerPhase::Down, 0, from, from});
    Frames(1);
    ASSERT_TRUE(board().dragSlot->gameObject().activeSelf());
    EXPECT_EQ(board().dragSlot->level(), 1);
    EXPECT_EQ(board().slots[0]->state(), Tavrin::SlotState::Empty) << "the source shows empty while dragged";
    EXPECT_EQ(game().formation[0], 1) << "but its entry is kept until the drop";
    EXPECT_TRUE(board().slots[1]->frame->gameObject().activeSelf()) << "the equal card is selected";
    EXPECT_FALSE(board().slots[2]->frame->gameObject().activeSelf());
    // Canvas y grows downwards, so this point lies 340 units above the slot's centre, and the
    // release there sends the card back.
    const glm::vec2 to = from + glm::vec2(120.f, -340.f);
    engine::PointerInput::Push({engine::PointerPhase::Move, 0, to, to});
    Frames(1);
    const engine::UiRect floating = engine::Canvas::main()->CanvasBounds(board().dragSlot->rect());
    EXPECT_NEAR(floating.center().x, to.x, 1.f);
    EXPECT_NEAR(floating.center().y, to.y, 1.f);
    engine::PointerInput::Push({engine::PointerPhase::Up, 0, to, to});
    Frames(1);
    EXPECT_EQ(game().formation, (std::vector<int>{1, 1, 2}));
}

TEST_F(MergeBoardScreenTest, ASlotEarnedByAMergeIsAddedAtTheNextPurchase) {
    Launch({.formation = "2,2,0", .gold = 100000});
    // The merge gives {3, 0, 0}. The purchase then puts a level-1 card in the first empty slot and
    // adds the slot that the level-3 card earned, locked, which makes {3, 1, 0, -1}. The second
    // purchase fills slot 2 and adds nothing, because a locked slot is still waiting.
    Drag(Centre("MergeSlot1"), Centre("MergeSlot0"));
    EXPECT_EQ(game().formation, (std::vector<int>{3, 0, 0})) << "no slot from the merge itself";
    EXPECT_EQ(board().activeSlots.size(), 3u);
    Tap("PurchaseBtn");
    EXPECT_EQ(game().formation, (std::vector<int>{3, 1, 0, -1}));
    ASSERT_EQ(board().activeSlots.size(), 4u);
    EXPECT_EQ(board().slots[3]->state(), Tavrin::SlotState::Locked);
    EXPECT_EQ(board().slots[3]->gemTxt->text(), std::to_string(game().slotUnlockCost()));
    Tap("PurchaseBtn");
    EXPECT_EQ(game().formation.size(), 4u) << "one locked slot at a time";
}

// The board has views for the largest board of any settings record; a player whose record allows fewer
// slots never gets more, however high the merged card.
TEST_F(MergeBoardScreenTest, AFullBoardGetsNoSlotBeyondWhatItsSettingsAllow) {
    Launch({.formation = "7,7,1,1,1,1,1", .gold = 100000000, .startLevel = 7});
    const int most = game().gameSettings().maxSlotCount;
    ASSERT_LT(most, static_cast<int>(board().slots.size())) << "a record with fewer slots than the views";
    while (static_cast<int>(game().formation.size()) < most) game().ExpandFormation(1);
    // The loop changed the game state directly, so the board has to take over the new formation
    // before a drag can use its slots.
    board().UpdateFormation(false);
    // Merging the two level-7 cards also frees slot 1. The purchase therefore has room for its
    // card, and a formation that stays the same size is not just the result of a refused purchase.
    Drag(Centre("MergeSlot1"), Centre("MergeSlot0"));
    ASSERT_EQ(game().formation[0], 8);
    ASSERT_EQ(static_cast<int>(game().formation.size()), most) << "a card of the board's own size";
    Tap("PurchaseBtn");
    EXPECT_EQ(static_cast<int>(game().formation.size()), most);
    EXPECT_EQ(static_cast<int>(board().activeSlots.size()), most);
}

TEST_F(MergeBoardScreenTest, BuyingButtonsFollowCreditGoldClaimModeAndFreeSlots) {
    const struct {
        const char* what;
        Profile profile;
        // The first three say which button is shown, and the last whether buying is possible at
        // all. A full board keeps its purchase button in view but disabled. A deck card wins over
        // any amount of gold, and a credit alone does not bring the purchase button back.
        bool purchase, video, claim, interactable;
    } cases[] = {
        {"gold buys", {.gold = 100000}, true, false, false, true},
        {"too little gold offers the video", {.gold = 1}, false, true, false, true},
        {"a credit but too little gold", {.gold = 1, .card = 1}, false, true, false, true},
        {"no gold buys the free first card", {.gold = 0, .purchaseCount = 0}, true, false, false, true},
        {"the deck puts the board in claim mode",
         {.gold = 100000, .cardDeck = "3"},
         false,
         false,
         true,
         true},
        {"no empty slot", {.formation = "1,2,3", .gold = 100000}, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch(c.profile);
        EXPECT_EQ(Shown(board().purchaseBtn), c.purchase);
        EXPECT_EQ(Shown(board().purchaseRvBtn), c.video);
        EXPECT_EQ(Shown(board().claimBtn), c.claim);
        // All three are checked, the hidden ones included, so a button that appears later is
        // already in the right state.
        for (engine::Button* b : {board().purchaseBtn, board().purchaseRvBtn, board().claimBtn})
            EXPECT_EQ(b->interactable(), c.interactable);
        app_.reset();
    }
}

TEST_F(MergeBoardScreenTest, ACreditPaysBeforeGoldAndAClaimTakesTheBestDeckCard) {
    // With no purchase made yet the first card would be free as well. Gold that stays the same
    // could mean either, so the credit count dropping to 0 is what shows that the credit was used.
    Launch({.gold = 100000, .card = 1, .purchaseCount = 0});
    const long long gold = game().gold();
    Tap("PurchaseBtn");
    EXPECT_EQ(game().card(), 0);
    EXPECT_EQ(game().gold(), gold) << "the credit paid";
    EXPECT_EQ(game().purchaseCount(), 1);
    EXPECT_EQ(sounds.back(), SoundEventType::GoldPurchase);
    // The credit is gone and one purchase has been counted, so this card is neither paid for nor
    // free and has to cost gold.
    Tap("PurchaseBtn");
    EXPECT_LT(game().gold(), gold) << "then gold pays";
    app_.reset();

    Launch({.cardDeck = "1,3"});
    Tap("ClaimBtn");
    // The best card is taken from the deck wherever it stands in the list, here the last place,
    // and goes into the first empty slot. The level-1 card stays in the deck.
    EXPECT_EQ(game().formation, (std::vector<int>{1, 3, 0, -1})) << "the level-3 card earns the fourth slot";
    EXPECT_EQ(game().cardDeck, std::vector<int>{1});
    EXPECT_EQ(game().playerStartLevel(), 3);
}

TEST_F(MergeBoardScreenTest, RowsOfThreeThenTwoCentredRows) {
    const struct {
        // The slot count, then the sizes of the first and second row. Up to three slots keep the
        // layout of a row of three, and above that the first row takes the odd one: 7 gives 4 and
        // 3.
        int m, first, second;
    } rows[] = {{1, 3, 0}, {3, 3, 0}, {4, 2, 2}, {5, 3, 2}, {7, 4, 3}, {12, 6, 6}};
    for (const auto& r : rows)
        EXPECT_EQ(MergeManager::RowSizes(r.m), std::make_pair(r.first, r.second)) << r.m << " slots";
    // Neighbouring slots are 100 + 10 = 110 apart across and 200 + 20 = 220 down. A row of two
    // centred on 0 thus lies at -55 and 55, and a row of three at -110, 0 and 110.
    const glm::vec2 size{100.f, 200.f}, gap{10.f, 20.f};
    // Up to three: as in a row of three, the first slot on the left.
    EXPECT_EQ(MergeManager::SlotPosition(0, 2, size, gap), glm::vec2(-110.f, 0.f));
    EXPECT_EQ(MergeManager::SlotPosition(1, 3, size, gap), glm::vec2(0.f, 0.f));
    // 2 + 2, each row centred, the second one row lower.
    EXPECT_EQ(MergeManager::SlotPosition(0, 4, size, gap), glm::vec2(-55.f, 0.f));
    EXPECT_EQ(MergeManager::SlotPosition(3, 4, size, gap), glm::vec2(55.f, -220.f));
    // 3 + 2
    EXPECT_EQ(MergeManager::SlotPosition(2, 5, size, gap), glm::vec2(110.f, 0.f));
    EXPECT_EQ(MergeManager::SlotPosition(3, 5, size, gap), glm::vec2(-55.f, -220.f));

    // On screen: five slots lie in two rows, the second centred under the first.
    Launch({.formation = "1,0,0,0,0"});
    std::vector<engine::UiRect> r;
    for (int i = 0; i < 5; ++i)
        r.push_back(engine::Canvas::main()->CanvasBounds(board().slots[static_cast<size_t>(i)]->rect()));
    EXPECT_NEAR(r[0].center().y, r[2].center().y, 0.5f);
    // The y axis points the other way here: a slot at -220 in the panel has the larger y on the
    // canvas.
    EXPECT_GT(r[3].center().y, r[0].center().y + 50.f);
    // The midpoint of the two lower slots must lie under the middle one of the upper three.
    EXPECT_NEAR((r[3].center().x + r[4].center().x) / 2.f, r[1].center().x, 0.5f);
}

// From one row to a full board, every slot lies inside the slot panel, and the buying hint of the tutorial
// covers no slot and neither the purchase nor the battle button.
TEST_F(MergeBoardScreenTest, EveryBoardFitsItsPanelAndTheBuyingHintCoversNoSlot) {
    // Half a unit of tolerance keeps rounding in the layout from failing a slot that lies exactly
    // on the border.
    const auto inside = [](const engine::UiRect& in, const engine::UiRect& box) {
        return box.min.x >= in.min.x - 0.5f && box.min.y >= in.min.y - 0.5f &&
               box.max().x <= in.max().x + 0.5f && box.max().y <= in.max().y + 0.5f;
    };
    // Rectangles that merely touch along an edge do not meet: the overlap needs both a width and a
    // height.
    const auto meet = [](const engine::UiRect& a, const engine::UiRect& b) {
        const engine::UiRect o = a.Intersect(b);
        return o.size.x > 0.f && o.size.y > 0.f;
    };
    for (const char* formation :
         {"1,0,0", "1,0,0,0", "1,0,0,0,0", "1,0,0,0,0,0,0", "1,2,3,4,5,6,1,2,3,4,5,-1"}) {
        SCOPED_TRACE(formation);
        // Step 0 of the tutorial with gold to spend is what brings up the buying hint, which is
        // measured below.
        Launch({.formation = formation, .gold = 100000, .tutorial = 0});
        const engine::Canvas& canvas = *engine::Canvas::main();
        const engine::GameObject* panel = app_->scene().Find("SlotPanel");
        ASSERT_NE(panel, nullptr);
        const engine::UiRect area = canvas.CanvasBounds(*panel->GetComponent<engine::RectTransform>());
        const engine::GameObject* hint = board().tutorialItems[0];
        ASSERT_TRUE(hint->activeSelf());
        const engine::UiRect bubble = canvas.CanvasBounds(
            *hint->transform().Find("Bubble")->gameObject().GetComponent<engine::RectTransform>());
        for (const MergeSlot* slot : board().activeSlots) {
            const engine::UiRect box = canvas.CanvasBounds(slot->rect());
            EXPECT_TRUE(inside(area, box)) << "slot " << slot->index;
            EXPECT_FALSE(meet(bubble, box)) << "the hint covers slot " << slot->index;
        }
        for (const char* button : {"PurchaseBtn", "BattleBtn"})
            EXPECT_FALSE(
                meet(bubble,
                     canvas.CanvasBounds(*app_->scene().Find(button)->GetComponent<engine::RectTransform>())))
                << button;
        EXPECT_TRUE(inside(engine::UiRect{{0.f, 0.f}, engine::Canvas::kSize}, bubble)) << "on the screen";
        app_.reset();
    }
}

TEST_F(MergeBoardScreenTest, TheTutorialShowsBuyingThenMerging) {
    Launch({.gold = 100000, .tutorial = 0});
    engine::GameObject* buy = board().tutorialItems[0];
    engine::GameObject* merge = board().tutorialItems[1];
    EXPECT_TRUE(buy->activeSelf()) << "step 0 points at the purchase button";
    EXPECT_FALSE(merge->activeSelf());
    // The formation goes from {1, 0, 0} to {1, 1, 0}, the first pair that can merge, and that
    // moves the tutorial on to step 1.
    Tap("PurchaseBtn");
    EXPECT_EQ(Config::mergeTutorial(), 1);
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(merge->activeSelf()) << "two equal cards in the first two slots";
    Drag(Centre("MergeSlot0"), Centre("MergeSlot2"));  // a plain move keeps the step
    EXPECT_EQ(Config::mergeTutorial(), 1);
    EXPECT_TRUE(merge->activeSelf()) << "the two cards can still merge where they now lie";
    // The move before this left {0, 1, 1}. This merge makes a level-2 card in slot 1, and the step
    // does not end, since it waits for one in slot 0.
    Drag(Centre("MergeSlot2"), Centre("MergeSlot1"));
    EXPECT_EQ(game().formation, (std::vector<int>{0, 2, 0})) << "a merge outside slot 0";
    EXPECT_EQ(Config::mergeTutorial(), 1);
    EXPECT_FALSE(merge->activeSelf()) << "one card left: nothing to merge, so no hint";
    // The card lands in the first empty slot, giving {1, 2, 0}, and the next purchase makes {1, 2,
    // 1}. The pair is then in slots 2 and 0, so the last drag can finish the tutorial.
    Tap("PurchaseBtn");
    EXPECT_FALSE(merge->activeSelf()) << "cards of two levels";
    Tap("PurchaseBtn");
    EXPECT_TRUE(merge->activeSelf()) << "two level-1 cards";
    Drag(Centre("MergeSlot2"), Centre("MergeSlot0"));
    EXPECT_EQ(game().formation[0], 2);
    EXPECT_EQ(Config::mergeTutorial(), 2) << "a level-2 merge landed in slot 0";
    // The board is now {2, 2, 0}, which holds an equal pair again, yet the finished tutorial shows
    // no more hints.
    EXPECT_FALSE(merge->activeSelf());
    EXPECT_EQ(engine::KeyValueStore::Current().GetInt("MergeTutorial"), 2);
}

TEST_F(MergeBoardScreenTest, UnlockAndUpgradeButtonsOnTheSlots) {
    Launch({.formation = "1,0,0,-1", .gem = 45});
    ASSERT_TRUE(Shown(board().slots[3]->unlockBtn));
    Tap("UnlockBtn");
    EXPECT_EQ(game().formation, (std::vector<int>{1, 0, 0, 0}));
    // Opening the slot cost 40 of the 45 gems.
    EXPECT_EQ(game().gem(), 5);
    EXPECT_EQ(board().slots[3]->state(), Tavrin::SlotState::Empty);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), SoundEventType::SlotUnlock), sounds.end());
    app_.reset();

    // A board at a purchase level above 1 offers to upgrade the lower card.
    Launch({.formation = "13,7,5", .gold = 1000000000000000LL, .startLevel = 13});
    ASSERT_GT(game().purchaseCardLevel(), 5);
    // The cards stand above, at and below this level, and just the one below is offered an
    // upgrade. One click raises it by a single level, from 5 to 6, not straight to 7.
    ASSERT_EQ(game().purchaseCardLevel(), 7);
    EXPECT_FALSE(Shown(board().slots[1]->upgradeBtn)) << "a card at the purchase level has nothing to gain";
    ASSERT_TRUE(Shown(board().slots[2]->upgradeBtn));
    board().slots[2]->upgradeBtn->Click();
    Frames(1);
    EXPECT_EQ(game().formation[2], 6);
}

// A player who looks at the board for a while: the preview turning, the purchase button pulsing, the frames
// drawn (the 3D preview and the whole interface, batched) allocate nothing.
TEST_F(MergeBoardScreenTest, AnIdleBoardAllocatesNothingFromFrameToFrame) {
    Launch({.formation = "1,2,3,4,5,1,2,3,4,0,0,-1", .gold = 100000, .gem = 5});
    engine::NullRenderer renderer;
    engine::UiRenderer::Install(renderer);
    // Drawing is part of the measured frame, so an allocation in the renderer's path counts as
    // much as one in the game's update.
    const auto frame = [&] {
        app_->RunFrame();
        renderer.RenderFrame(app_->scene());
    };
    for (int i = 0; i < 60; ++i) frame();  // the slides end, the glyphs are made, the buffers have grown
    ASSERT_TRUE(Shown(board().purchaseBtn));
    const glm::quat turn = board().characterContainer->localRotation();
    const glm::quat facing(glm::radians(glm::vec3(0.f, MergeManager::kPreviewFacingYaw, 0.f)));
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the division by 2. A sway of 60 degrees, for example, would allow a dot product down to cos
    // 30 = 0.866.
    const float sway = std::cos(glm::radians(MergeManager::kPreviewSwayDegrees) / 2.f);
    const long before = counting_new::allocations.load();
    float leastFacing = 1.f;
    for (int i = 0; i < 600; ++i) {
        frame();
        leastFacing =
            std::min(leastFacing, std::abs(glm::dot(board().characterContainer->localRotation(), facing)));
    }
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    EXPECT_NE(board().characterContainer->localRotation(), turn) << "the preview turned";
    EXPECT_GE(leastFacing, sway - 1e-4f) << "and kept its face towards the player";
    EXPECT_GT(renderer.lastFrameStats().drawCalls, 3) << "the preview and the interface were drawn";

    // Back from a match the character faces the player again, wherever its turn had left it.
    board().Hide();
    board().Show();
    EXPECT_NEAR(std::abs(glm::dot(board().characterContainer->localRotation(), facing)), 1.f, 1e-4f);
}

TEST_F(MergeBoardScreenTest, AMergeThatRaisesTheStartLevelRepricesTheUpgrades) {
    // Gold that covers the level-5 card's upgrade at start level 13, and no more.
    Launch({.formation = "13,13,5,0", .gold = 1000000000000000LL, .startLevel = 13});
    const int64_t before = game().CardUpgradeCost(5);
    // The gold is set to exactly the present price, so any rise at all puts the upgrade out of
    // reach.
    game().SetGold(before);
    // Setting the gold directly does not go through the board, so the slots are refreshed before
    // their buttons are read.
    board().UpdateSlotsWithFormation();
    ASSERT_TRUE(Shown(board().slots[2]->upgradeBtn));
    Drag(Centre("MergeSlot1"), Centre("MergeSlot0"));
    ASSERT_EQ(game().playerStartLevel(), 14);
    ASSERT_GT(game().CardUpgradeCost(5), before) << "a higher purchase level asks more of the lower card";
    EXPECT_FALSE(Shown(board().slots[2]->upgradeBtn)) << "the gold no longer covers the upgrade";
    // Clicks the hidden button on purpose: even then the card must stay at level 5 and the gold
    // untouched.
    board().slots[2]->upgradeBtn->Click();
    Frames(1);
    EXPECT_EQ(game().formation[2], 5);
    EXPECT_EQ(game().gold(), before);
}

TEST_F(MergeBoardScreenTest, ATappedCardSaysWhatItIsAndStaysWhereItIs) {
    Launch({.formation = "2,0,0", .startLevel = 2});
    Tap("MergeSlot0");
    ASSERT_NE(Tavrin::RefusalNote::Instance, nullptr);
    EXPECT_EQ(Tavrin::RefusalNote::Instance->shownText(),
              Tavrin::Texts::Format("board.cardInfo", {{"name", game().GetCharacterName(2)}, {"n", "2"}}));
    EXPECT_EQ(game().formation, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEventType::Refusal), 0) << "a tap, not a refusal";
    // A card dragged away and back is a move, not a tap.
    Frames(int(Tavrin::RefusalNote::kShowSeconds * 60.f) + 2);
    const glm::vec2 at = Centre("MergeSlot0");
    engine::PointerInput::Push({engine::PointerPhase::Down, 0, at, at});
    const glm::vec2 away = at + glm::vec2(200.f, 0.f);
    engine::PointerInput::Push({engine::PointerPhase::Move, 0, away, away});
    engine::PointerInput::Push({engine::PointerPhase::Move, 0, at, at});
    // The release is just 30 units from the press, so the end points alone look much like a tap.
    // The 200 units reached in between are what make it a drag.
    engine::PointerInput::Push(
        {engine::PointerPhase::Up, 0, at + glm::vec2(30.f, 0.f), at + glm::vec2(30.f, 0.f)});
    Frames(2);
    EXPECT_FALSE(Tavrin::RefusalNote::Instance->isShown());
}

// On a board of one row or two, the merge hint covers no card and every card stays inside the panel.
TEST_F(MergeBoardScreenTest, TheMergeHintCoversNoCardOnAnyBoard) {
    const auto meet = [](const engine::UiRect& a, const engine::UiRect& b) {
        const engine::UiRect o = a.Intersect(b);
        return o.size.x > 0.f && o.size.y > 0.f;
    };
    // Each formation starts with two level-1 cards, because the merge hint needs an equal pair to
    // show at all. The boards run from a single row to twelve slots in two rows.
    for (const char* formation : {"1,1,0", "1,1,0,0", "1,1,0,0,0", "1,1,2,3,4,5,1,2,3,4,5,-1"}) {
        SCOPED_TRACE(formation);
        Launch({.formation = formation, .tutorial = 1, .startLevel = 5});
        Frames(30);  // the rows have slid to make room
        const engine::Canvas& canvas = *engine::Canvas::main();
        ASSERT_TRUE(board().tutorialItems[1]->activeSelf());
        const engine::UiRect bubble = canvas.CanvasBounds(*board()
                                                               .tutorialItems[1]
                                                               ->transform()
                                                               .Find("Bubble")
                                                               ->gameObject()
                                                               .GetComponent<engine::RectTransform>());
        const engine::UiRect panel =
            canvas.CanvasBounds(*app_->scene().Find("SlotPanel")->GetComponent<engine::RectTransform>());
        for (const MergeSlot* slot : board().activeSlots) {
            const engine::UiRect box = canvas.CanvasBounds(slot->rect());
            EXPECT_FALSE(meet(bubble, box)) << "the hint covers slot " << slot->index;
            // Just the top and bottom are compared, as making room for the hint shifts the rows up
            // or down.
            EXPECT_GE(box.min.y, panel.min.y - 0.5f);
            EXPECT_LE(box.max().y, panel.max().y + 0.5f);
        }
        app_.reset();
    }
}

}  // namespace
