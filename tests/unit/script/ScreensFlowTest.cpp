/*
 * Opens the game's screens by tapping named buttons and compares what they show with the live game
 * state and the stored profile. A test seeds the store and installs its recorders or network time
 * before Launch, because the scene is built from them. Time moves in two ways: Run steps frames at
 * 60 a second for animations and videos, while advancing the clock jumps whole days for the
 * calendar. The last part runs a table of changes against a store that stops writing, and reads
 * the file back to see that the profile is unchanged.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "RefusingStore.h"
#include "ScreensFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/frame/Texts.h"
#include "game/meta/Achievement.h"
#include "game/meta/AchievementManager.h"
#include "game/scene/Engine.h"
#include "game/services/AdController.h"
#include "game/state/Economy.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/board/AwardCard.h"
#include "game/ui/board/AwardChest.h"
#include "game/ui/board/HeaderCardDeck.h"
#include "game/ui/hud/StatsOverlay.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/popups/AchievementCompletePopUp.h"
#include "game/ui/popups/AdOverlay.h"
#include "game/ui/popups/DailyRewardClaimPopUp.h"
#include "game/ui/popups/EnvironmentItem.h"
#include "game/ui/popups/EnvironmentShopPopUp.h"
#include "game/ui/popups/LeagueCompletePopUp.h"
#include "game/ui/popups/MedalShopSlot.h"
#include "game/ui/popups/SettingsPopUp.h"
#include "game/ui/screens/AchievementController.h"
#include "game/ui/screens/AchievementListItem.h"
#include "game/ui/screens/DailyRewardController.h"
#include "game/ui/screens/DailyRewardListItem.h"
#include "game/ui/screens/LeagueController.h"
#include "game/ui/screens/LeagueListItem.h"

namespace {

using engine::KeyValueStore;
using Tavrin::Config;
using Tavrin::Gamification;

TEST_F(ScreensTest, SettingsSwitchesSilenceTheGameSurviveARestartAndThePrivacyPageGoesToTheOpener) {
    // The recorder is moved into the engine, so a reference is taken first to read it later. It
    // must not be used after SetCurrent replaces the recorder at the end of the test.
    auto haptics = std::make_unique<engine::RecordingHaptics>();
    engine::RecordingHaptics& pulses = *haptics;
    engine::Haptics::SetCurrent(std::move(haptics));
    auto opener = std::make_unique<engine::RecordingUrlOpener>();
    engine::RecordingUrlOpener& urls = *opener;
    engine::UrlOpener::SetCurrent(std::move(opener));
    Launch();
    ASSERT_TRUE(Tap("SettingsBtn"));
    // Taken after the first tap, which may still vibrate. The tap on HapticToggle falls inside the
    // count, so the switch has to take effect before that tap's own pulse.
    const size_t before = pulses.vibrations.size();
    ASSERT_TRUE(Tap("HapticToggle"));
    ASSERT_TRUE(Tap("SoundToggle"));
    ASSERT_TRUE(Tap("PrivacyPolicyBtn"));
    EXPECT_EQ(pulses.vibrations.size(), before) << "with haptics off no tap vibrates";
    EXPECT_FALSE(Config::isSoundOn());
    EXPECT_EQ(urls.opened,
              std::vector<std::string>{Tavrin::SettingsLibrary::Current().gamification.privacyPolicyUrl});
    EXPECT_EQ(KeyValueStore::Current().GetInt("HapticFeedback"), 0);
    EXPECT_EQ(KeyValueStore::Current().GetInt("SoundOn"), 0);

    // A restart reads both switches back, and the pop-up shows them off.
    app_.reset();
    // Without this the switches could come from static memory, and the restart would prove nothing
    // about the store.
    Config::Reset();
    Launch();
    ASSERT_TRUE(Tap("SettingsBtn"));
    EXPECT_FALSE(Config::isHapticFeedbackEnabled());
    for (engine::Image* image : parts_.screens.settings->switchImages) {
        ASSERT_NE(image->sprite(), nullptr);
        EXPECT_EQ(image->sprite()->name, "switch_off");
    }
    // Both are global, so the recorders are taken out before another test runs.
    engine::Haptics::SetCurrent(nullptr);
    engine::UrlOpener::SetCurrent(nullptr);
}

TEST_F(ScreensTest, TheLeagueListShowsTheActiveLeagueThirdAndAPickedLeagueIsPlayedNext) {
    std::string records;
    // Writes six league records. For id 1 the data is 1,1,2,2; the last number is 1 + id % 3 for
    // finished leagues, which gives 2,3,1,2,3, and 0 for league 6, still being played.
    for (int id = 1; id <= 6; ++id)
        records += (id > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) + ",\"data\":[" +
                   std::to_string(id) + "," + std::to_string(id) + ",2," +
                   std::to_string(id < 6 ? 1 + id % 3 : 0) + "],\"maxEarning\":10}";
    KeyValueStore::Current().SetString("PlayerLeagueData", "{\"activeLeagueID\":6,\"data\":[" + records +
                                                               "],\"shallSwitchToNewest\":false}");
    Launch();
    ASSERT_TRUE(Tap("LeagueControllerBtn"));
    Tavrin::LeagueController& list = *parts_.screens.leagueController;
    // There is a row for each configured league, locked ones included, and the row of league n is
    // at index n - 1.
    ASSERT_EQ(list.items.size(), game().gameSettings().progression.leagues.size());
    const engine::Transform& window = list.scrollRect->transform();
    // The row's world position is turned into the scroll window's own space, so how far the list
    // has scrolled is part of the result. Local y falls downwards, hence the negative padding.
    const float top = window.InverseTransformPoint(list.items[3]->transform().position()).y;
    EXPECT_NEAR(top, -list.verticalPadding[0], 1.f) << "league 4 is the first row, so league 6 is the third";
    ASSERT_NE(list.selectedItem, nullptr);
    EXPECT_EQ(list.selectedItem->id(), 6);
    EXPECT_FALSE(list.items[6]->selectBtn->interactable()) << "league 7 is locked";
    EXPECT_TRUE(list.items[0]->stars->gameObject().activeSelf()) << "league 1 was finished second";
    // Second place is a strip two stars wide.
    EXPECT_FLOAT_EQ(list.items[0]->stars->size().x, 2.f * list.starWidth);

    // League 4 is at the top of the window, so league 2 is scrolled out of sight above it and no
    // touch could reach its button. Clicking the button directly goes round that.
    list.items[1]->selectBtn->Click();
    EXPECT_EQ(game().leagueManager->activeLeagueID, 2);
    EXPECT_EQ(game().league(), 2);
    // The pick must be stored at once, not only held by the manager.
    EXPECT_NE(KeyValueStore::Current().GetString("PlayerLeagueData").find("\"activeLeagueID\":2"),
              std::string::npos);
    EXPECT_EQ(list.selectedItem->id(), 2);
    // Measures the step from row 2, now selected, to row 3: a normal row height and 90 more.
    EXPECT_NEAR(list.items[2]->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y -
                    list.items[1]->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y,
                -list.itemHeight - 90.f, 1e-3f)
        << "the rows after the selected one make room for it";
}

TEST_F(ScreensTest, LeagueCompleteLeadsToTheAchievementChainClaimedOnceAndWithAVideo) {
    // Collection and MatchCount are both done.
    KeyValueStore::Current().SetString(
        "AchivementData",
        "{\"achievements\":[{\"type\":1,\"level\":1,\"count\":25,\"levelCount\":25},{\"type\":2,\"level\":1,"
        "\"count\":0,\"levelCount\":0},{\"type\":3,\"level\":1,\"count\":0,\"levelCount\":0},{\"type\":4,"
        "\"level\":1,"
        "\"count\":0,\"levelCount\":0},{\"type\":5,\"level\":1,\"count\":4,\"levelCount\":4},{\"type\":6,"
        "\"level\":1,"
        "\"count\":0,\"levelCount\":0},{\"type\":7,\"level\":1,\"count\":0,\"levelCount\":0}]}");
    Launch();
    // No match is played here, so the place is set by hand; second place gives the silver medal
    // checked below.
    game().matchStats.ranking = 2;
    game().leagueManager->UnlockNext();  // league 1 completed, league 2 opened
    // Shown after the unlock, because its texts name both the league completed and the one just
    // opened.
    parts_.screens.leagueComplete->Show();
    Run(0.2f);
    Tavrin::LeagueCompletePopUp& complete = *parts_.screens.leagueComplete;
    EXPECT_EQ(complete.medalImage->sprite()->name, "medal_silver");
    EXPECT_EQ(complete.completedLeagueTxt->text(),
              Tavrin::Texts::Format("leagueComplete.completed", {{"n", "1"}}));
    EXPECT_EQ(complete.unlockedLeagueTxt->text(),
              Tavrin::Texts::Format("leagueComplete.unlocked", {{"n", "2"}}));

    ASSERT_TRUE(Tap("CloseBtn"));
    Tavrin::AchievementCompletePopUp& popUp = *parts_.screens.achievementComplete;
    ASSERT_TRUE(popUp.isShown()) << "closing League complete checks the achievements";
    EXPECT_EQ(popUp.achievementItem->achievement()->type, Tavrin::AchievementType::Collection);
    // Read before the claims, since the cards won are compared with this level at the end.
    const int purchaseLevel = game().purchaseCardLevel();
    ASSERT_TRUE(Tap("ClaimBtn"));
    EXPECT_TRUE(popUp.isShown()) << "open while the card flies to the deck";
    EXPECT_EQ(popUp.achievementItem->missionTxt->text(),
              Tavrin::Texts::Format("achievements.missionDone", {{"n", "1"}}))
        << "the claimed task, not the next";
    // The profile counts 25, but the row stops at its target of 20 and does not show 25/20.
    EXPECT_EQ(popUp.achievementItem->targetTxt->text(), "20/20") << "its target reached";
    EXPECT_FALSE(popUp.achievementItem->claimBtn->interactable()) << "claimed once only";
    // Tap is false for a button that is hidden or can't be pressed, so the video can't claim the
    // same task a second time.
    EXPECT_FALSE(Tap("ClaimRVBtn"));
    Run(kLanding);
    ASSERT_TRUE(popUp.isShown()) << "the next achievement follows once it has landed";
    EXPECT_EQ(popUp.achievementItem->achievement()->type, Tavrin::AchievementType::MatchCount);
    Run(Tavrin::AdController::kMinRequestInterval);  // videos are not asked for more often than that
    // The tap is made first, as the argument; WatchVideo then checks that it worked, waits out the
    // video and closes it.
    WatchVideo(Tap("ClaimRVBtn"));
    Run(kLanding);
    EXPECT_FALSE(popUp.isShown());
    // The plain claim gives 1 card and the doubled one 2, so three cards of the same level.
    EXPECT_EQ(game().cardDeck, (std::vector<int>{purchaseLevel, purchaseLevel, purchaseLevel}))
        << "one card, then one card twice after the video";
    auto& achievements = game().achievementManager->achievements;
    // The list is ordered by type, starting at 1: index 0 is Collection and index 4 is MatchCount.
    // Both have moved on from level 1.
    EXPECT_EQ(achievements[0].level, 2);
    EXPECT_EQ(achievements[4].level, 2);
    // The claim starts the count for the new level from zero.
    EXPECT_EQ(achievements[0].levelCount, 0);
    EXPECT_FALSE(game().achievementManager->hasClaimable());
    Tavrin::HeaderCardDeck& deck = *parts_.screens.headerCardDeck;
    int thumbnails = 0;
    for (engine::RectTransform* card : deck.cards) thumbnails += card->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(thumbnails, 3) << "the deck header shows the cards won";
}

// The --stats label covers no picture, text or button a player needs, on the board (all four currencies
// showing) nor in the arena; only full-screen backgrounds lie under it.
TEST_F(ScreensTest, TheStatsLabelCoversNothingOnTheBoardOrInTheArena) {
    // Seeds cards so that their currency is on the board too; the check would otherwise miss the
    // header at its fullest.
    KeyValueStore::Current().SetString("Card", "5");
    Launch();
    // Install takes it by reference, and the app lives until TearDown, after the locals of this
    // test are gone. Being static, the renderer outlasts it.
    static engine::NullRenderer renderer;
    Tavrin::StatsOverlay::Install(*app_, renderer);
    // Used once for the board and once for the arena. It returns nothing, as ASSERT needs, and a
    // failed ASSERT leaves only the lambda.
    const auto covered = [this](const char* where) {
        engine::GameObject* label = app_->scene().Find("Stats");
        ASSERT_NE(label, nullptr);
        // The label is on the overlay canvas and the graphics are on the main one. Their
        // rectangles are compared as they are, so both canvases have to use the same units.
        const engine::UiRect at =
            engine::Canvas::overlay()->CanvasBounds(*label->GetComponent<engine::RectTransform>());
        const engine::Canvas& main = *engine::Canvas::main();
        std::vector<engine::Graphic*> graphics;
        parts_.canvas->gameObject().GetComponentsInChildren<engine::Graphic>(graphics, false);
        int checked = 0;
        for (const engine::Graphic* g : graphics) {
            const engine::RectTransform* rect = g->rectTransform();
            // Fully transparent graphics can't be seen, so lying under the label does them no
            // harm.
            if (!rect || g->color.a <= 0.f) continue;
            const engine::UiRect bounds = main.CanvasBounds(*rect);
            // Both sides must reach 1000 to be skipped: a strip 1080 wide and 200 high is still
            // checked.
            if (bounds.size.x >= 1000.f && bounds.size.y >= 1000.f) continue;  // a backdrop
            ++checked;
            const engine::UiRect overlap = at.Intersect(bounds);
            // Needs a positive width and height, so rectangles that merely touch along an edge
            // pass.
            EXPECT_FALSE(overlap.size.x > 0.f && overlap.size.y > 0.f)
                << where << ": over " << g->gameObject().name << " at " << bounds.min.x << ","
                << bounds.min.y;
        }
        // Guards against a pass with hardly anything compared, for instance when the screen did
        // not open.
        EXPECT_GT(checked, 20) << where;
    };
    Run(0.5f);
    ASSERT_TRUE(Shown("Cards")) << "the card currency shows beside the others";
    covered("board");
    ASSERT_TRUE(Tap("BattleBtn"));
    Run(6.f);
    // Makes sure that the second check looks at the arena and not at the board before the match.
    ASSERT_TRUE(Config::isMatchActive());
    covered("arena");
}

TEST_F(ScreensTest, TheDeckHeaderCountsWhatDoesNotFitOnItsBadge) {
    Launch();
    Tavrin::HeaderCardDeck& deck = *parts_.screens.headerCardDeck;
    struct Case {
        std::vector<int> cards;
        int thumbnails;
        std::string badge;  // empty: hidden
    };
    // Up to four thumbnails fit: six cards show 4, and the badge counts the other 2. No cards and
    // two cards leave the badge hidden.
    const Case cases[] = {{{}, 0, ""}, {{3, 2}, 2, ""}, {{6, 5, 4, 3, 2, 1}, 4, "<size=32>+</size>2"}};
    for (const Case& c : cases) {
        game().cardDeck = c.cards;
        // The deck is replaced behind the header's back, so the header is told to redraw; it does
        // so at once, with no frame run in between.
        deck.Refresh();
        int shown = 0;
        for (engine::RectTransform* card : deck.cards)
            shown += card->gameObject().activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(shown, c.thumbnails) << c.cards.size();
        EXPECT_EQ(deck.badge->activeInHierarchy(), !c.badge.empty());
        if (!c.badge.empty()) {
            EXPECT_EQ(deck.badgeTxt->text(), c.badge);
        }
        if (!c.cards.empty()) {
            // The background grows with its content. Two cards take two paddings and three
            // spacings; six cards take two paddings, five spacings and the badge margin.
            EXPECT_FLOAT_EQ(deck.background->size().x,
                            deck.padding * 2 + deck.spacing * static_cast<float>(c.thumbnails + 1) +
                                (c.badge.empty() ? 0.f : deck.badgeMargin));
        }
    }
}

TEST_F(ScreensTest, DailyRewardsTodayTheNextDayAMissedDayAndNoNetwork) {
    auto network = std::make_unique<engine::ManualNetworkTime>();
    // Kept so that the network can be cut at the end of the test, after ownership has moved to the
    // engine.
    engine::ManualNetworkTime& ntp = *network;
    ntp.FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    Launch();  // the install day: nothing to claim yet
    Tavrin::DailyRewardController& calendar = *parts_.screens.dailyRewardController;
    EXPECT_FALSE(game().hasClaimableDailyReward());
    ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
    EXPECT_EQ(calendar.todaysRewardItem(), nullptr);
    ASSERT_TRUE(Tap("CloseBtn"));

    // One day in seconds. The reward index is the days since the install less one, so the first
    // day after it gives index 0.
    clock_->Advance(86400);
    ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
    ASSERT_NE(calendar.todaysRewardItem(), nullptr);
    EXPECT_EQ(calendar.todaysRewardItem()->index, 0);
    EXPECT_TRUE(calendar.todaysRewardItem()->isActive());
    EXPECT_EQ(calendar.items[0]->dayTxt->text(), Tavrin::Texts::Format("daily.day", {{"n", "1"}}));
    // Taken before the claim, since the size of the chest is not fixed here; the check is only
    // that gold went up.
    const int64_t gold = game().gold();
    ASSERT_TRUE(Tap("DailyRewardListItem-01"));
    ASSERT_TRUE(Tap("ClaimDRBtn"));  // day 1: a chest of gold
    Run(kLanding);
    EXPECT_GT(game().gold(), gold);
    EXPECT_TRUE(calendar.gameObject().activeInHierarchy()) << "the claim returns to the calendar";
    EXPECT_EQ(game().dailyRewardStats[0], static_cast<int>(Tavrin::DailyRewardState::Claimed));
    EXPECT_TRUE(calendar.tomorrowsRewardLabel->gameObject().activeInHierarchy());
    EXPECT_FALSE(calendar.items[0]->isActive());
    ASSERT_TRUE(Tap("CloseBtn"));

    // Three days after the install by now: today's index is 2, and index 1 has expired.
    clock_->Advance(2 * 86400);  // day 2 passes unclaimed
    ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
    EXPECT_EQ(game().dailyRewardStats[1], static_cast<int>(Tavrin::DailyRewardState::Expired));
    EXPECT_EQ(calendar.todaysRewardItem()->index, 2);
    ASSERT_TRUE(Tap("DailyRewardListItem-03"));
    Run(Tavrin::AdController::kMinRequestInterval);
    WatchVideo(Tap("ClaimDRRVBtn"));  // day 3: cards, twice after the video
    Run(kLanding);
    // The reward is one card, doubled by the video.
    EXPECT_EQ(game().cardDeck.size(), 2u);
    EXPECT_EQ(game().dailyRewardStats[2], static_cast<int>(Tavrin::DailyRewardState::Claimed));
    // The states are stored in day order: 2 for claimed, 1 for expired, then 2 for day 3.
    EXPECT_EQ(KeyValueStore::Current().GetString("DailyRewards").substr(0, 6), "2,1,2,");
    ASSERT_TRUE(Tap("CloseBtn"));

    // A network time of zero counts as no network. The calendar still opens, but behind its tap
    // blocker and with the alert.
    ntp.SetMilliseconds(0);
    ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
    Run(0.2f);
    EXPECT_TRUE(calendar.tapBlocker->activeInHierarchy());
    EXPECT_EQ(parts_.hud.controller->alertBoxTxt->text(),
              Tavrin::Texts::Get(Tavrin::DailyRewardController::kNoNetworkAlert));
}

TEST_F(ScreensTest, ADailyClaimWhoseVideoDidNotPayCanBeMadeAgainAtOnce) {
    auto network = std::make_unique<engine::ManualNetworkTime>();
    network->FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    struct Case {
        const char* what;
        Tavrin::AdAvailability ads;
        bool closeEarly;  // the video is closed before its end
    };
    // Two ways for a video not to pay: it never starts, or it is closed too soon.
    const Case cases[] = {
        {"no video ready", Tavrin::AdAvailability::None, false},
        {"the video closed before its end", Tavrin::AdAvailability::Ready, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaced for each case, since availability is given when the network is made, and before
        // Launch.
        Tavrin::AdNetwork::SetCurrent(std::make_unique<Tavrin::LocalAdNetwork>(c.ads));
        // An emptied profile makes this Launch an install day again. The clock is not set back and
        // need not be, as the days are counted from there.
        for (const auto& [key, value] : KeyValueStore::Current().All())
            KeyValueStore::Current().DeleteKey(key);
        Config::Reset();
        Launch();
        clock_->Advance(86400);
        ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
        ASSERT_TRUE(Tap("DailyRewardListItem-01"));
        Run(Tavrin::AdController::kMinRequestInterval);
        ASSERT_TRUE(Tap("ClaimDRRVBtn"));
        if (c.closeEarly) {
            // Has to stay shorter than the video, or closing it would pay.
            Run(1.f);
            ASSERT_TRUE(Tap(Tavrin::AdOverlay::kCloseButton));
            Run(0.3f);
        } else {
            // With no video the tap is answered by a note, so there is no overlay to close.
            EXPECT_EQ(Tavrin::RefusalNote::Instance->shownText(), Tavrin::Texts::Get("refusal.noVideo"));
        }
        // Both claims are open again without leaving the pop-up.
        const int64_t gold = game().gold();
        // Taps the plain claim in the pop-up that is still open; it would fail if the unpaid video
        // had left the button disabled.
        ASSERT_TRUE(Tap("ClaimDRBtn"));
        Run(kLanding);
        EXPECT_GT(game().gold(), gold) << "day 1's chest of gold is paid once";
        EXPECT_EQ(game().dailyRewardStats[0], static_cast<int>(Tavrin::DailyRewardState::Claimed));
        // The old scene goes before the next Launch builds its own, so the two never overlap.
        app_.reset();
    }
}

TEST_F(ScreensTest, DayTwentyOneShowsAndOpensTheNextLockedArena) {
    auto network = std::make_unique<engine::ManualNetworkTime>();
    network->FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    Launch();
    // 21 days after the install the index is 21 - 1 = 20, the day whose reward is an arena.
    clock_->Advance(21 * 86400);
    ASSERT_TRUE(Tap("DailyRewardControllerBtn"));
    ASSERT_EQ(parts_.screens.dailyRewardController->todaysRewardItem()->index, 20);
    ASSERT_TRUE(Tap("DailyRewardListItem-21"));
    // Looks for the arena's name inside the text, so the wording around it may change.
    EXPECT_NE(parts_.screens.dailyRewardClaim->dailyRewardDetailTxt->text().find(
                  Tavrin::Texts::Get("arena.Desert")),
              std::string::npos)
        << parts_.screens.dailyRewardClaim->dailyRewardDetailTxt->text();
    ASSERT_TRUE(Tap("ClaimDRBtn"));
    Run(kLanding);
    // 2 marks the selected arena, 1 an owned one and 0 a locked one. The desert, at index 1, is
    // the first locked arena of a new profile.
    EXPECT_EQ(KeyValueStore::Current().GetString("Environments"), "2,1,0,0,0")
        << "the desert bought, not selected";
}

TEST_F(ScreensTest, TheMedalShopsVideoDoublesTheRubiesOfThatCashIn) {
    KeyValueStore::Current().SetString("Medals", "3,2,0");
    Launch();
    ASSERT_TRUE(Tap("EnvironmentShopBtn"));
    // Both amounts are read while the medals are still there, as the cash-in empties the slot.
    const int gold = game().MedalRubyEarning(Tavrin::Medal::Gold);
    const int silver = game().MedalRubyEarning(Tavrin::Medal::Silver);
    // With an amount of zero the doubling below would hold without proving anything.
    ASSERT_GT(gold, 0);
    Run(Tavrin::AdController::kMinRequestInterval);
    WatchVideo(Tap("RubyMultiplierBtn"));  // the first shown slot is the gold medals'
    Run(kLanding);
    EXPECT_EQ(game().ruby(), 2 * gold);
    EXPECT_EQ(game().GetMedalCount(Tavrin::Medal::Gold), 0);
    EXPECT_EQ(game().GetMedalCount(Tavrin::Medal::Silver), 2) << "only the slot that asked is cashed in";
    // Clicked through its own slot, because Tap takes the first shown button of a name and can't
    // choose between slots.
    parts_.screens.environmentShop->medalSlots[1]->claimBtn->Click();  // the silver slot, plain
    Run(kLanding);
    EXPECT_EQ(game().ruby(), 2 * gold + silver);
}

TEST_F(ScreensTest, AnArenaBoughtWithGemsAndSelectedIsLoadedForTheNextMatch) {
    KeyValueStore::Current().SetString("Gem", "6800");  // the first arena costs 6000
    KeyValueStore::Current().SetInt("PurchaseCount",
                                    1);  // the board's free card would show its own buy button
    Launch();
    ASSERT_TRUE(Tap("EnvironmentShopBtn"));
    Tavrin::EnvironmentShopPopUp& shop = *parts_.screens.environmentShop;
    // The shop's items follow the order of the stored environments, so index 1 is the desert in
    // both.
    ASSERT_EQ(shop.environmentItems.size(), 5u);
    EXPECT_EQ(shop.environmentItems[1]->title, "Desert");
    EXPECT_EQ(shop.environmentItems[1]->priceTxt->text(), "6000");
    ASSERT_TRUE(Tap("PurchaseBtn"));
    // 6800 less the price of 6000.
    EXPECT_EQ(game().gem(), 800);
    EXPECT_EQ(game().environments, (std::vector<int>{2, 1, 0, 0, 0})) << "bought, not selected";
    shop.environmentItems[1]->selectionBtn->Click();  // the first shown one is the selected meadow's
    Run(0.5f);
    // Selecting moves the 2 to the desert, and the meadow drops back to 1, owned but not selected.
    EXPECT_EQ(KeyValueStore::Current().GetString("Environments"), "1,2,0,0,0");
    EXPECT_EQ(shop.environmentItems[1]->selectionTxt->text(), Tavrin::Texts::Get("shop.selected"));
    EXPECT_EQ(shop.environmentItems[0]->selectionTxt->text(), Tavrin::Texts::Get("shop.select"));
    // The driver must already hold the new arena, though no match has been started.
    ASSERT_NE(parts_.driver->environment, nullptr);
    EXPECT_EQ(parts_.driver->environment->name, "Environment-1") << "the desert is the arena now";
}

TEST_F(ScreensTest, TheBoardsVideoOpensTheCardChestWhoseCardsFlyIntoTheEmptySlots) {
    KeyValueStore::Current().SetInt("PlayerStartLevel", 4);
    // One card and four empty slots, so the chest's cards have room to land from index 1 on.
    KeyValueStore::Current().SetString("Formation", "4,0,0,0,0");
    KeyValueStore::Current().SetInt("PurchaseCount", 1);  // past the free card: the board offers the video
    Launch();
    // Read before the chest opens, as the list of card levels its landing is compared with.
    const std::vector<int> levels = Tavrin::Economy::cardRewardFormation();
    ASSERT_FALSE(levels.empty());
    const int purchases = game().purchaseCount();
    Run(Tavrin::AdController::kMinRequestInterval);
    ASSERT_TRUE(Tap("PurchaseRvBtn"));
    // Runs past the end of the video without closing it, which is the moment when the chest is
    // there but must hold its cards back.
    Run(Tavrin::LocalAdNetwork::kVideoSeconds + 1.5f);
    Tavrin::AwardChest& chest = *parts_.screens.awardChest;
    ASSERT_TRUE(chest.isShown()) << "the video has paid, and its chest waits for it to close";
    for (const Tavrin::AwardCard* card : chest.cards)
        EXPECT_FALSE(card->gameObject().activeSelf()) << "no card is revealed behind the video";
    ASSERT_TRUE(Tap(Tavrin::AdOverlay::kCloseButton));  // the video closed: the cards come out
    EXPECT_GT(game().purchaseCount(), purchases) << "the chest raises the price like purchases";
    bool sawReserved = false;
    // Steps single frames, up to four seconds, because a slot is marked -2 only while its card is
    // in the air and a longer Run could miss it. The loop ends early once the chest closes.
    for (int frame = 0; frame < 240 && chest.isShown(); ++frame) {
        app_->RunFrame();
        sawReserved |= std::count(game().formation.begin(), game().formation.end(), -2) > 0;
    }
    EXPECT_TRUE(sawReserved) << "a flying card holds its slot";
    EXPECT_FALSE(chest.isShown()) << "the chest closes when its last card has landed";
    // Skips slot 0, where the level 4 card already lies, and takes as many slots as the chest had
    // cards; the formation must be at least that long.
    std::vector<int> landed(game().formation.begin() + 1, game().formation.begin() + 1 + levels.size());
    EXPECT_EQ(landed, levels) << "the cards land in the first empty slots, in order";
    // No slot stays reserved once the cards have landed.
    EXPECT_EQ(std::count(game().formation.begin(), game().formation.end(), -2), 0);
}

// A change between matches that the store refuses (its first write goes through, the next fails as on a full
// disk) stops the game with the store's one line, and the profile on disk is as it was before the tap, even
// after the scene is torn down with the store still refusing.
struct RefusedChange {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::pair<const char*, const char*>> profile;
    /// Taps up to the screen where the change is made; the store still writes.
    std::function<void(class RefusedChangeTest&)> open;
    /// The tap or drag that makes the change.
    std::function<void(class RefusedChangeTest&)> change;
};

// GoogleTest finds this by the type's namespace and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const RefusedChange& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the existing fixture. The using lines make protected members public, since
// the lambdas in the table are not members and could not call them otherwise.
class RefusedChangeTest : public ScreensTest, public ::testing::WithParamInterface<RefusedChange> {
  public:
    using ScreensTest::clock_;
    using ScreensTest::Run;
    using ScreensTest::Tap;

    // Both objects must be found before the drag starts, as it goes from one centre to the other.
    void Drag(const std::string& from, const std::string& to) {
        glm::vec2 a{0.f}, b{0.f};
        ASSERT_TRUE(engine::PointerScript::CentreOf(from, a) && engine::PointerScript::CentreOf(to, b));
        engine::PointerScript::Drag(a, b);
        Run(0.2f);
    }
};

void OpenBoard(RefusedChangeTest& t) {
    t.Run(2.f);  // the board slides in for a player who has played
}

// The profiles are rich enough for their changes: 6800 gems for an arena of 6000, or two level 1
// cards to merge. That way it is the store that stops the change and not a refusal by the game.
const RefusedChange kRefusedChanges[] = {
    {"AchievementClaim",
     {{"AchivementData", kCollectionDone}},
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("AchievementControllerBtn")); },
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("ClaimBtn")); }},
    {"DailyRewardClaim",
     {},
     [](RefusedChangeTest& t) {
         // This runs after Launch, so the install day is already set and one day later the first
         // reward can be claimed.
         t.clock_->Advance(86400);
         ASSERT_TRUE(t.Tap("DailyRewardControllerBtn"));
         ASSERT_TRUE(t.Tap("DailyRewardListItem-01"));
     },
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("ClaimDRBtn")); }},
    {"BoardPurchase",
     {{"Gold", "5000"}, {"Formation", "1,0,0"}},
     OpenBoard,
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("PurchaseBtn")); }},
    {"BoardMerge",
     {{"Formation", "1,1,0"}},
     OpenBoard,
     [](RefusedChangeTest& t) { t.Drag("MergeSlot1", "MergeSlot0"); }},
    {"BoardUnlock",
     {{"Gem", "45"}, {"Formation", "1,0,0,-1"}},
     OpenBoard,
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("UnlockBtn")); }},
    {"ArenaPurchase",
     {{"Gem", "6800"}},
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("EnvironmentShopBtn")); },
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("PurchaseBtn")); }},
    {"MedalShopClaim",
     {{"Medals", "1,0,0"}},
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("EnvironmentShopBtn")); },
     [](RefusedChangeTest& t) { ASSERT_TRUE(t.Tap("ClaimBtn")); }},
};

TEST_P(RefusedChangeTest, StopsWithTheStoresLineAndLeavesTheProfileAsItWas) {
    const RefusedChange& c = GetParam();
    auto network = std::make_unique<engine::ManualNetworkTime>();
    network->FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    const std::filesystem::path file = folder_ / "refusing.sqlite";
    auto owned = std::make_unique<RefusingStore>(file);
    // The store is owned elsewhere after the move, and this reference is how the test turns the
    // refusal on later.
    RefusingStore& store = *owned;
    KeyValueStore::SetCurrent(std::move(owned));
    store.SetInt("MergeTutorial", 2);
    // Past its free first card, so the board shows no buy button of the same name as the shop's.
    store.SetInt("PurchaseCount", 1);
    for (const auto& [key, value] : c.profile) store.SetString(key, value);
    Launch();
    // A failed ASSERT inside the lambda returns only from the lambda; this macro makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(c.open(*this));
    Run(0.5f);
    // Taken after the screen is open, so that what opening it stores belongs to the state to be
    // kept.
    const auto before = store.All();
    store.refused = "*";
    // One write succeeds and the next fails, which breaks a change in the middle. The first write
    // must not remain on disk either.
    store.passes = 1;
    std::string line;
    try {
        c.change(*this);
        // Some changes may store only when their icons land, so the frames after the tap are
        // inside the try as well.
        Run(kLanding);
    } catch (const engine::StoreError& e) {
        line = e.what();
    }
    // Searching backwards from position 0 is a test for how the line begins. If nothing was thrown
    // the line is empty and this fails.
    EXPECT_EQ(line.rfind("store " + file.string() + ": cannot write \"", 0), 0u) << line;
    EXPECT_NE(line.find("\": database or disk is full"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The game stops: its scene goes while the store still refuses every write.
    app_.reset();
    // The refusing store is let go first, and the file is read through a newly opened one, so only
    // what reached the disk is compared.
    KeyValueStore::SetCurrent(nullptr);
    EXPECT_EQ(KeyValueStore::Open(file)->All(), before);
}

// Names each run after its table entry, so a failure tells which change broke.
INSTANTIATE_TEST_SUITE_P(ScreensTest, RefusedChangeTest, ::testing::ValuesIn(kRefusedChanges),
                         [](const ::testing::TestParamInfo<RefusedChange>& info) { return info.param.name; });

// Each achievement row says what to do for its next level; a done one says it is done.
TEST_F(ScreensTest, AchievementRowsNameTheirTask) {
    KeyValueStore::Current().SetString("AchivementData", kCollectionDone);
    Launch();
    ASSERT_TRUE(Tap("AchievementControllerBtn"));
    const auto& items = parts_.screens.achievementController->items;
    ASSERT_GE(items.size(), 2u);
    // Row 0 is Collection, the one kind that kCollectionDone marks as done, at level 1.
    EXPECT_EQ(items[0]->missionTxt->text(), Tavrin::Texts::Format("achievements.missionDone", {{"n", "1"}}));
    // Row 1 is untouched, so it asks for the target of its first level, 8.
    EXPECT_EQ(items[1]->missionTxt->text(), Tavrin::Texts::Count("achievements.task.Eliminate", 8));
    // Checks the digit by itself: the comparison above would also hold if the text left the number
    // out.
    EXPECT_NE(items[1]->missionTxt->text().find('8'), std::string::npos) << "with the number to reach";
}

}  // namespace
