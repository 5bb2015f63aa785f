/*
 * Plays a whole built game scene frame by frame: the countdown that starts a match, the hold an
 * interstitial puts on it, and the way from one match's end over the board to the next start. The
 * fixture listens for the start event and notes its game time, which the tests wait on and measure
 * against. Input goes through the pointer system and shows its effect once a frame has run, so the
 * order of taps, frames and checks matters. Limits are given in game time and turned into frames
 * at 60 a second.
 */
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arena/CharacterManager.h"
#include "game/frame/Texts.h"
#include "game/scene/Engine.h"
#include "game/state/Gamification.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/hud/FloatingJoystick.h"
#include "game/ui/hud/FloatingJoystickView.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/popups/PopUp.h"

namespace {

using Tavrin::Config;
using Tavrin::GameEventType;

class StartPopUpTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The build callback fills parts_, which the wait below already reads through the driver.
        app_ = std::make_unique<engine::App>(
            [this](engine::Scene& scene) { parts_ = Tavrin::GameScene::Build(scene); });
        // Each start event overwrites the time, so a test that waits for a second match has to
        // reset startedAt_ first.
        Tavrin::EventManager::gameEvent->AddListener(this, [this](GameEventType e) {
            if (e == GameEventType::ShallStartMatch) startedAt_ = engine::Time::timeAsDouble;
        });
        // At most 120 frames, which is 2 s of game time; a build that never ends then fails the
        // assertion instead of hanging the run.
        for (int i = 0; i < 120 && !parts_.driver->didBuildUp(); ++i) app_->RunFrame();
        ASSERT_TRUE(parts_.driver->didBuildUp());
    }
    void TearDown() override {
        // The app goes before the base fixture cleans up, the reverse of the order in SetUp.
        app_.reset();
        ScriptTest::TearDown();
    }
    /// Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <typename Done>
    bool RunUntil(Done&& done, float seconds = 30.f) {
        // The default of 30 s gives 1800 frames. The condition is tested before each frame, so one
        // that already holds runs no frame at all.
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (done()) return true;
            app_->RunFrame();
        }
        // One more test, because the last frame of the loop may be the one that made it true.
        return done();
    }
    const std::string& Connecting() const { return parts_.levelStart->connectingTxt->text(); }
    /// The countdown's text with count of the players found.
    std::string Full(int count) const {
        // Built from the same text table as the game's own texts, so the comparison does not
        // depend on the wording.
        return Tavrin::Texts::Format("start.connecting",
                                     {{"count", std::to_string(count)},
                                      {"total", std::to_string(parts_.gamification->participantCount())}});
    }

    std::unique_ptr<engine::App> app_;
    // Game time of the last start event; negative means none was heard yet, which is why the waits
    // test for >= 0.
    double startedAt_ = -1.0;
};

TEST_F(StartPopUpTest, BattleRunsTheCountdownToGoAndTheFadeStartsTheMatch) {
    Tavrin::PopUp& popUp = *parts_.levelStart;
    ASSERT_TRUE(popUp.isShown());
    EXPECT_TRUE(popUp.startBattleBtn->gameObject().activeInHierarchy());
    EXPECT_FALSE(popUp.connectingTxt->gameObject().activeInHierarchy());
    EXPECT_FALSE(popUp.hintTxt->text().empty());

    ASSERT_TRUE(engine::PointerScript::TapObject("StartBattleBtn"));
    app_->RunFrame();
    EXPECT_FALSE(popUp.startBattleBtn->gameObject().activeInHierarchy());
    EXPECT_EQ(Connecting(), Tavrin::Texts::Get("start.loading"));

    // Record every text the countdown shows, with the time it first appeared.
    const int participants = parts_.gamification->participantCount();
    // With more than 5 participants, a first step of at most 5 cannot fill the count, so at least
    // one step is held to the 3 to 5 range below.
    ASSERT_GT(participants, 5);
    std::vector<std::pair<std::string, double>> shown;
    ASSERT_TRUE(RunUntil([&] {
        // Sampled once a frame and stored only on a change, so each entry's time is that of the
        // first frame on which the text was seen.
        if (shown.empty() || shown.back().first != Connecting())
            shown.push_back({Connecting(), engine::Time::timeAsDouble});
        return startedAt_ >= 0.0;
    }));
    std::vector<int> counts;
    // Turns texts back into numbers by comparing each with every possible count; the loading,
    // ready and go texts match none and drop out.
    for (const auto& [text, at] : shown)
        for (int n = 0; n <= participants; ++n)
            if (text == Full(n)) counts.push_back(n);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), participants);
    for (size_t i = 0; i < counts.size(); ++i) {
        // The first step counts from zero. With 10 participants, counts of 4, 8 and 10 give steps
        // of 4, 4 and 2; the last one only fills up the rest, so it may be shorter than 3.
        const int step = counts[i] - (i == 0 ? 0 : counts[i - 1]);
        if (counts[i] < participants) {
            EXPECT_GE(step, 3);
            EXPECT_LE(step, 5);
        } else {
            EXPECT_GE(step, 1);
        }
    }
    // The closing texts are read from the back, since the number of count texts before them varies
    // with the steps.
    const size_t n = shown.size();
    ASSERT_GE(n, 4u);
    EXPECT_EQ(shown[n - 3].first, Tavrin::Texts::Get("start.ready"));
    EXPECT_EQ(shown[n - 2].first, "<size=120> </size>");
    EXPECT_EQ(shown[n - 1].first, Tavrin::Texts::Get("start.go"));
    // 0.5 + 0.5 + 0.125 s of texts, then the fade's 0.8 s; a frame is 1/60 s.
    EXPECT_NEAR(shown[n - 1].second - shown[n - 3].second, 1.0, 1.5 / 60.0);
    // 1.925 s from the ready text to the start event, with two and a half frames of tolerance
    // because both times fall on frame boundaries.
    EXPECT_NEAR(startedAt_ - shown[n - 3].second, 1.125 + 0.8, 2.5 / 60.0);
    app_->RunFrame();
    EXPECT_FALSE(popUp.isShown()) << "the fade closes the pop-up";
    EXPECT_TRUE(Config::isMatchActive());
    EXPECT_EQ(parts_.gamification->matchCount(), 1);
}

TEST_F(StartPopUpTest, AShowingInterstitialHoldsTheCountdownAtTheFullCount) {
    // The flag is set by hand, so the hold is tested without an ad on the screen.
    Config::shallWaitForinterstitial = true;
    ASSERT_TRUE(engine::PointerScript::TapObject("StartBattleBtn"));
    const std::string full = Full(parts_.gamification->participantCount());
    ASSERT_TRUE(RunUntil([&] { return Connecting() == full; }, 10.f));
    // 300 frames are 5 s, well over the 1.925 s the rest of the countdown and the fade take, so a
    // countdown that ignored the flag would have moved on by now.
    for (int i = 0; i < 5 * 60; ++i) app_->RunFrame();
    EXPECT_EQ(Connecting(), full) << "still waiting for the interstitial";
    Config::shallWaitForinterstitial = false;
    const double closedAt = engine::Time::timeAsDouble;
    ASSERT_TRUE(RunUntil([&] { return startedAt_ >= 0.0; }, 5.f));
    // The remaining texts and the fade run in full from the moment the flag is cleared; none of
    // the waiting time is taken off.
    EXPECT_NEAR(startedAt_ - closedAt, 1.125 + 0.8, 3.5 / 60.0);
}

TEST_F(StartPopUpTest, AMatchEndsOnTheEndPopUpAndItsGoldLeadsToTheBoardWhoseBattleStartsTheNextMatch) {
    ASSERT_TRUE(engine::PointerScript::TapObject("StartBattleBtn"));
    ASSERT_TRUE(RunUntil([] { return Config::isMatchActive(); }));
    Tavrin::FloatingJoystick& stick = *parts_.arena.joystick;
    // Both events are queued before a single frame, which therefore handles the press and the 60
    // unit drag to the right together.
    engine::PointerInput::Push({engine::PointerPhase::Down, 0, {540.f, 1500.f}, {540.f, 1500.f}});
    engine::PointerInput::Push({engine::PointerPhase::Move, 0, {600.f, 1500.f}, {600.f, 1500.f}});
    app_->RunFrame();
    ASSERT_TRUE(stick.isVisible());
    const Tavrin::FloatingJoystickView& view =
        *app_->scene().Find("ThumbZone")->GetComponent<Tavrin::FloatingJoystickView>();
    EXPECT_TRUE(view.background->gameObject().activeInHierarchy()) << "drawn where the thumb is";
    // The anchored y is the pointer's y with its sign turned. The background stays at the press,
    // while the handle sits under the moved thumb.
    EXPECT_EQ(view.background->anchoredPosition(), glm::vec2(540.f, -1500.f));
    EXPECT_EQ(view.handle->anchoredPosition(), glm::vec2(600.f, -1500.f));

    // The death-match clock's end: the ranking is taken, then the match is over.
    Tavrin::CharacterManager::Instance->CalculatePlayerRanking();
    Tavrin::EventManager::Instance->SendEvent(GameEventType::DeathMatchOver);
    app_->RunFrame();
    EXPECT_FALSE(stick.gameObject().activeInHierarchy()) << "the stick goes at the match end";
    EXPECT_FALSE(view.background->gameObject().activeInHierarchy());
    Tavrin::PopUp& end = *parts_.levelEnd;
    const double endedAt = engine::Time::timeAsDouble;
    ASSERT_TRUE(RunUntil([&] { return end.isShown(); }, 6.f));
    EXPECT_NEAR(engine::Time::timeAsDouble - endedAt, 3.0, 2.5 / 60.0) << "three seconds after a death match";

    // The thumb is lifted only here, so the stick had to vanish at the match end while still being
    // held.
    engine::PointerInput::Push({engine::PointerPhase::Up, 0, {600.f, 1500.f}, {600.f, 1500.f}});
    ASSERT_TRUE(RunUntil([&] { return end.noThanksBtn->gameObject().activeInHierarchy(); }, 2.5f));
    // The podium finish completed the league, and that completed an achievement: both wait for the board.
    const auto tapIn = [this](Tavrin::PopUp& popUp, const std::string& name) {
        // Names such as CloseBtn occur on several screens, so the search stays below the given
        // pop-up. True means the button was found and tapped, not that it did anything.
        std::vector<engine::Button*> buttons;
        popUp.gameObject().GetComponentsInChildren<engine::Button>(buttons, false);
        for (engine::Button* b : buttons) {
            if (b->gameObject().name != name) continue;
            engine::PointerScript::Tap(
                engine::Canvas::main()
                    ->CanvasBounds(*b->gameObject().GetComponent<engine::RectTransform>())
                    .center());
            app_->RunFrame();
            return true;
        }
        return false;
    };
    Tavrin::UIController& ui = *parts_.hud.controller;
    ASSERT_TRUE(engine::PointerScript::TapObject("NoThanksBtn"));
    // The coins land, the fade covers the screen and the merge board opens behind it with the menu; while
    // the End pop-up or its fade is up, nothing opens over it and the menu stays away from its gold.
    int frames = 0;
    bool menuBehindFade = false;
    // Capped at 480 frames, or 8 s; the assertion after the loop tells a timeout from a closed
    // pop-up.
    while (end.isShown() && frames++ < 8 * 60) {
        ASSERT_FALSE(ui.leagueComplete->isShown()) << "frame " << frames;
        ASSERT_FALSE(ui.achievementComplete->isShown()) << "frame " << frames;
        const bool boardUp = parts_.mergeManager->isShown();
        // Checked on every frame: the menu is active exactly when the board is shown, neither
        // earlier nor later.
        ASSERT_EQ(ui.gameMenu->activeSelf(), boardUp) << "frame " << frames;
        menuBehindFade = menuBehindFade || boardUp;
        app_->RunFrame();
    }
    ASSERT_FALSE(end.isShown());
    EXPECT_TRUE(menuBehindFade) << "the board and the menu open while the fade still covers them";
    ASSERT_TRUE(parts_.mergeManager->isShown());
    // No frame runs between the loop's end and this check, so the league pop-up must open by the
    // very frame that closes the End pop-up.
    ASSERT_TRUE(ui.leagueComplete->isShown()) << "the completed league as the fade uncovers the board";
    ASSERT_TRUE(tapIn(*ui.leagueComplete, "CloseBtn"));
    EXPECT_FALSE(ui.leagueComplete->isShown());
    // tapIn ran just one frame, so the closing of one pop-up and the opening of the next must both
    // fit in it.
    ASSERT_TRUE(ui.achievementComplete->isShown()) << "then the achievement chain";
    ASSERT_TRUE(tapIn(*ui.achievementComplete, "ClaimBtn"));
    ASSERT_TRUE(RunUntil([&] { return !ui.achievementComplete->isShown(); }, 4.f)) << "its gems landed";
    EXPECT_TRUE(ui.gameMenu->activeSelf()) << "the menu is back once the chain is done";
    ASSERT_TRUE(engine::PointerScript::TapObject("BattleBtn"));
    Tavrin::PopUp& popUp = *parts_.levelStart;
    ASSERT_TRUE(RunUntil([&] { return popUp.isShown(); }));
    ASSERT_TRUE(popUp.isShown());
    EXPECT_FALSE(popUp.startBattleBtn->gameObject().activeInHierarchy())
        << "later matches count down at once";
    EXPECT_TRUE(popUp.connectingTxt->gameObject().activeInHierarchy());
    // Still holds the first match's time; without the reset the wait below would return at once.
    startedAt_ = -1.0;
    ASSERT_TRUE(RunUntil([&] { return startedAt_ >= 0.0; }));
    app_->RunFrame();
    EXPECT_TRUE(stick.gameObject().activeInHierarchy()) << "the stick is back for the next match";
    EXPECT_EQ(parts_.gamification->matchCount(), 2);
}

}  // namespace
