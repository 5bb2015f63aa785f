/*
 * Checks how the scene driver turns bus events, focus changes and scene readiness into analytics
 * calls, alerts, callbacks and scene reloads. The Driver fixture builds one scene with a bus and
 * an Engine, while tests that need several fresh starts build their own scenes on FrameTest. Input
 * goes in through the bus, the focus calls or the driver's public fields, and results are read
 * from a string log or the recording services. Ticks of 1/60 s drive the frame timers, and the
 * manual clock measures time spent away. Gamification::Instance points at test-owned state, so it
 * is cleared before that state goes.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/CollectibleManager.h"
#include "game/scene/Engine.h"
#include "game/services/AdController.h"
#include "game/services/LocalAdNetwork.h"
#include "game/state/Gamification.h"

namespace {

using namespace Tavrin;

using Log = std::vector<std::string>;

using DesignEventName = FreshStart;

// The number is appended only when it is above zero: 0 leaves "Gold" bare and -3 leaves
// "KillCount" bare. In the row without a label it follows the action instead, as in
// "UpgradeSlot-005".
TEST_F(DesignEventName, FormatOfTypeActionLabelAndValue) {
    struct Case {
        AnalyticsType type;
        const char* action;
        const char* label;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {AnalyticsType::MatchActions, "Start", "Match", 12, "MatchActions:Start:Match-012"},
        {AnalyticsType::UIActions, "DidShowRatingView", "", 0, "UIActions:DidShowRatingView"},
        {AnalyticsType::AdAction, "RequestRVGemMultiplier", "", 0, "AdAction:RequestRVGemMultiplier"},
        {AnalyticsType::MatchActions, "Ranking", "Rank", 1, "MatchActions:Ranking:Rank-001"},
        {AnalyticsType::MergeActions, "CardMerge", "Level", 1234, "MergeActions:CardMerge:Level-1234"},
        {AnalyticsType::MatchActions, "DidGetMedal", "Gold", 0, "MatchActions:DidGetMedal:Gold"},
        {AnalyticsType::Achievement, "Claim", "KillCount", -3, "Achievement:Claim:KillCount"},
        {AnalyticsType::DailyReward, "Claim", "Day", 7, "DailyReward:Claim:Day-007"},
        {AnalyticsType::MergeActions, "UpgradeSlot", "", 5, "MergeActions:UpgradeSlot-005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::DesignEventName(c.type, c.action, c.label, c.value), c.name);
    // Three digits is a minimum width, not a limit: 5 is padded to 005, while 1234 keeps all four
    // digits.
    EXPECT_EQ(Engine::ThreeDigits(5), "005");
    EXPECT_EQ(Engine::ThreeDigits(1234), "1234");
}

// Game events, alerts and the callbacks a test installs go into the same log, so one comparison
// checks both what happened and in which order.
class Driver : public FrameTest {
  protected:
    // The base SetUp must run first because it replaces the event channels; a listener added
    // before that would sit on a channel no longer in use.
    void SetUp() override {
        FrameTest::SetUp();
        // Config is filled before the Engine exists, because the launch event carries the
        // application version.
        Config::Init();
        bus_ = &scene_.CreateObject("EventManager").AddComponent<EventManager>();
        driver_ = &scene_.CreateObject("Engine").AddComponent<Engine>();
        // Both listeners are in place before the first tick, so anything the driver sends during
        // that frame would show up in the log.
        EventManager::gameEvent->AddListener(
            this, [this](GameEventType t) { log_.push_back(GameEventTypeName(t)); });
        EventManager::alertEvent->AddListener(this, [this](const std::string& m) { log_.push_back(m); });
        // One frame lets the components start, so each test begins with a running driver.
        scene_.Tick(1.0 / 60.0);
    }
    void TearDown() override {
        // state_ is a member of the fixture, so the global pointer must not outlive it.
        Gamification::Instance = nullptr;
        FrameTest::TearDown();
    }

    // A start time above zero marks a running match. The time is taken after the first tick of
    // SetUp, and Instance is set only here, so the driver starts without any state.
    void StartMatch() {
        state_.matchStartTime = engine::Time::time;
        Gamification::Instance = &state_;
    }
    void Tick(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so an argument of 1.0 / 60.0 cannot be truncated
        // to no frame at all. For example, 0.1 s gives 6.5, which is cut to 6 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) scene_.Tick(1.0 / 60.0);
    }

    // Declared before scene_, so it is destroyed after the scene and its components.
    Gamification state_;
    engine::Scene scene_;
    EventManager* bus_ = nullptr;
    Engine* driver_ = nullptr;
    Log log_;
};

TEST_F(Driver, StartUpPacesFramesAndSendsTheLaunchEvent) {
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    EXPECT_EQ(engine::Time::vSyncCount, 0);
    EXPECT_EQ(analytics_->designEvents, (std::vector<std::string>{"GameLaunch:1.1.0"}));
    // The rate is changed behind the driver's back. One frame brings it back to 60, so it is
    // applied again while running and not just at start-up.
    engine::Time::targetFrameRate = 30;
    Tick(1.0 / 60.0);
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    // Without a collectible field the build-up waits.
    EXPECT_FALSE(driver_->didBuildUp());
}

TEST_F(Driver, AnalyticsEventsBecomeDesignEventsWithValueZero) {
    bus_->SendAnalyticsEvent(AnalyticsType::MatchActions, "Start", "Match", 12);
    bus_->SendAnalyticsEvent(AnalyticsType::UIActions, "DidShowRatingView", "", 0);
    // The 12 travels inside the name as "Match-012"; the separate value handed to the service
    // stays 0.
    EXPECT_EQ(analytics_->calls,
              (std::vector<std::string>{"design GameLaunch:1.1.0 0", "design MatchActions:Start:Match-012 0",
                                        "design UIActions:DidShowRatingView 0"}));
}

TEST_F(Driver, AdActionsReachTheAdController) {
    scene_.CreateObject("AdController").AddComponent<AdController>();
    // The controller was added after the fixture's first frame, so it needs a frame of its own to
    // start before requests are sent.
    Tick(1.0 / 60.0);
    engine::Time::Advance(10.0);
    bus_->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::GoldMultiplier);
    bus_->SendAdEvent(AdActionType::ShowInterstitial, RewardVideoType::None);
    bus_->SendAdEvent(AdActionType::ShowBanner, RewardVideoType::None);
    bus_->SendAdEvent(AdActionType::HideBanner, RewardVideoType::None);
    bus_->SendAdEvent(AdActionType::None, RewardVideoType::None);
    // The banner is loaded before any request is served, and the last action, None, adds no call.
    // The placement of a video is "RewardVideo" followed by the name of its type.
    EXPECT_EQ(ads_->calls,
              (std::vector<std::string>{"load banner", "video RewardVideoGoldMultiplier",
                                        "interstitial Interstitial", "show banner", "hide banner"}));
}

// The limit is strict: 5 s away is tolerated and 6 s is not, and only while a match is running.
TEST_F(FrameTest, KickOutAfterMoreThanFiveSecondsAwayFromAMatch) {
    struct Case {
        const char* name;
        bool matchActive;
        int64_t leaveAt;  // local seconds of the day
        int away;
        bool kicked;
        int setBack = 0;  // the device clock set back this far while away
    };
    // The last rows rule out shortcuts. Leaving at 23:59:57 for 10 s ends at 00:00:07, so seconds
    // of the day cannot simply be subtracted. With the clock set back an hour, 10 s away looks
    // like -3590 s yet must kick out, and 5 s away looks like -3595 s, whose size alone must not.
    const Case cases[] = {
        {"5 s away", true, 36000, 5, false},
        {"6 s away", true, 36000, 6, true},
        {"an hour away", true, 36000, 3600, true},
        {"6 s away from the menus", false, 36000, 6, false},
        {"across local midnight", true, 86400 - 3, 10, true},
        {"the clock set back an hour while away", true, 36000, 10, true, 3600},
        {"the clock set back while away 5 s", true, 36000, 5, false, 3600},
    };
    // An exact multiple of 86400 (20810 days), so adding leaveAt gives that second of the local
    // day.
    const int64_t day = 1797984000;
    Gamification state;
    for (const Case& c : cases) {
        engine::Scene scene;
        scene.CreateObject("EventManager").AddComponent<EventManager>();
        Engine& driver = scene.CreateObject("Engine").AddComponent<Engine>();
        Log log;
        EventManager::gameEvent->AddListener(&log,
                                             [&](GameEventType t) { log.push_back(GameEventTypeName(t)); });
        EventManager::alertEvent->AddListener(&log, [&](const std::string& m) { log.push_back(m); });
        scene.Tick(1.0 / 60.0);
        state.matchStartTime = c.matchActive ? 1.f : 0.f;
        // Set after the first tick, so start-up runs without state and the log holds only what the
        // focus change causes.
        Gamification::Instance = &state;

        clock_->SetLocalSeconds(day + c.leaveAt);
        scene.SendApplicationFocus(false);
        EXPECT_TRUE(driver.isPaused);
        // The setback happens between losing and regaining focus, so the two readings of the local
        // time are no longer in order.
        clock_->Advance(-c.setBack);
        clock_->Advance(c.away);
        scene.SendApplicationFocus(true);
        EXPECT_FALSE(driver.isPaused);
        // A kick-out first blocks taps and then shows the alert. Otherwise nothing at all may be
        // sent.
        const Log expected = c.kicked ? Log{"ActivateTapBlocker", Engine::kKickOutAlert} : Log{};
        EXPECT_EQ(log, expected) << c.name;

        // The reload comes 2 s later.
        for (int i = 0; i < 119; ++i) scene.Tick(1.0 / 60.0);
        EXPECT_FALSE(scene.reloadRequested()) << c.name;
        // 119 frames are about 1.98 s and 121 are about 2.02 s. Frame 120 falls right on the
        // limit, where rounding of the summed steps could decide, so it is not checked.
        for (int i = 0; i < 2; ++i) scene.Tick(1.0 / 60.0);
        EXPECT_EQ(scene.reloadRequested(), c.kicked) << c.name;
        Gamification::Instance = nullptr;
    }
}

TEST_F(Driver, FocusGainWithoutALossOnlyClearsThePause) {
    StartMatch();
    clock_->SetLocalSeconds(1797984000 + 100);
    // Zero means that no loss was noted. The match is running and the clock is far from zero, so
    // taking 0 for a real time would look like a very long absence.
    driver_->pauseTime = 0;
    scene_.SendApplicationFocus(true);
    EXPECT_FALSE(driver_->isPaused);
    EXPECT_TRUE(log_.empty());
    // A second loss while already away keeps the first loss time.
    scene_.SendApplicationFocus(false);
    clock_->Advance(4);
    scene_.SendApplicationFocus(false);
    // 4 + 2 = 6 s since the first loss is over the limit. Counted from the second loss it would be
    // 2 s, and no alert would come.
    clock_->Advance(2);
    scene_.SendApplicationFocus(true);
    EXPECT_EQ(log_, (Log{"ActivateTapBlocker", Engine::kKickOutAlert}));
}

TEST_F(Driver, EnvironmentLoadingReplacesTheEnvironmentOnce) {
    int built = 0;
    // Makes a template that counts its calls and gives the environment a ground child. The offset
    // of 5 is there to show that the driver moves the new environment to the origin.
    auto make = [&](const char* name) {
        return [&, name](engine::Scene& scene) -> engine::GameObject* {
            ++built;
            engine::GameObject& env = scene.CreateObject(name);
            scene.CreateObject("GroundMainCollider", &env.transform());
            env.transform().SetPosition(glm::vec3(5.f));
            return &env;
        };
    };
    driver_->environmentTemplates = {make("Env0"), make("Env1")};
    driver_->showAlertBox = [this](const std::string& text) { log_.push_back("box " + text); };
    driver_->hideAlertBox = [this] { log_.push_back("box hidden"); };
    driver_->refreshEnvironmentShop = [this] { log_.push_back("shop"); };
    // Created directly and not through a template, so built counts only what the driver loads.
    driver_->environment = &scene_.CreateObject("Env0");
    engine::GameObject* first = driver_->environment;

    // The entry 2 marks the chosen environment and its index picks the template: {1, 2} selects
    // index 1, "Env1".
    state_.environments = {1, 2};
    Gamification::Instance = &state_;
    bus_->SendEvent(GameEventType::UpdateEnvironment);
    EXPECT_EQ(built, 1);
    ASSERT_NE(driver_->environment, nullptr);
    EXPECT_NE(driver_->environment, first);
    EXPECT_EQ(driver_->environment->name, "Env1");
    EXPECT_EQ(driver_->environment->transform().position(), glm::vec3(0.f));
    EXPECT_EQ(scene_.Find("Env0"), nullptr);
    // No frame has passed since the event, so the swap, the shop refresh and both box calls all
    // happen inside SendEvent.
    EXPECT_EQ(log_, (Log{"UpdateEnvironment", std::string("box ") + Engine::kLoadingEnvironmentAlert, "shop",
                         "box hidden"}));
}

// An arena the game has no template for leaves the loaded one (and the ring's ground) in place: the player
// is told so for a moment and is back on the board, never left behind the loading alert.
TEST_F(Driver, AMissingEnvironmentKeepsTheOneLoadedAndSaysSo) {
    // The ring only holds its ground here: it never starts.
    engine::GameObject& ringObject = scene_.CreateObject("Ring");
    ringObject.SetActive(false);
    BattleRoyale& ring = ringObject.AddComponent<BattleRoyale>();
    driver_->battleRoyale = &ring;
    // There is one template, but {1, 1, 2} below selects index 2, which has none.
    driver_->environmentTemplates = {[](engine::Scene& scene) { return &scene.CreateObject("Env0"); }};
    driver_->showAlertBox = [this](const std::string& text) { log_.push_back("box " + text); };
    driver_->hideAlertBox = [this] { log_.push_back("box hidden"); };
    engine::GameObject& loaded = scene_.CreateObject("Env0");
    engine::Transform& ground = scene_.CreateObject("GroundMainCollider", &loaded.transform()).transform();
    driver_->environment = &loaded;
    ring.SetGround(&ground);

    state_.environments = {1, 1, 2};
    Gamification::Instance = &state_;
    bus_->SendEvent(GameEventType::UpdateEnvironment);
    // The extra 0.1 s is 6 frames, enough to pass the moment when the message is taken down.
    Tick(Engine::kMissingEnvironmentSeconds + 0.1);
    EXPECT_EQ(driver_->environment, &loaded);
    EXPECT_EQ(ring.ground.get(), &ground);
    EXPECT_EQ(log_, (Log{"UpdateEnvironment", std::string("box ") + Engine::kMissingEnvironmentAlert,
                         "box hidden"}));
}

TEST_F(FrameTest, AStartWithAnEnvironmentOtherThanTheFirstAsksForIt) {
    struct Case {
        std::vector<int> environments;
        int updates;
    };
    // In {2, 0} the chosen index is 0, the first environment, so nothing is requested. In {1, 2,
    // 0} it is index 1, which gives one request. An empty list has no choice and gives none.
    const Case cases[] = {{{2, 0}, 0}, {{1, 2, 0}, 1}, {{}, 0}};
    Gamification state;
    for (const Case& c : cases) {
        state.environments = c.environments;
        // The state must be in place before the Engine starts, since the choice is looked at
        // during start-up.
        Gamification::Instance = &state;
        engine::Scene scene;
        scene.CreateObject("EventManager").AddComponent<EventManager>();
        int updates = 0;
        EventManager::gameEvent->AddListener(&updates, [&](GameEventType t) {
            if (t == GameEventType::UpdateEnvironment) ++updates;
        });
        scene.CreateObject("Engine").AddComponent<Engine>();
        scene.Tick(1.0 / 60.0);
        EXPECT_EQ(updates, c.updates) << c.environments.size();
    }
    Gamification::Instance = nullptr;
}

TEST_F(FrameTest, TheKickOutRebuildsTheSceneAndClassLevelStateSurvives) {
    Gamification state;
    state.matchStartTime = 1.f;
    int builds = 0;
    // The app calls this builder for every scene it makes, so the counter tells whether a reload
    // took place.
    engine::App app([&](engine::Scene& scene) {
        ++builds;
        scene.CreateObject("EventManager").AddComponent<EventManager>();
        scene.CreateObject("Engine").AddComponent<Engine>();
    });
    app.Run(2);
    Gamification::Instance = &state;
    Config::isPlayerAlive = true;
    app.SetFocus(false);
    clock_->Advance(6);
    app.SetFocus(true);
    // Run takes the total number of frames to reach, not a number to add. Two frames ran before
    // the focus change, so this stops 119 frames after it, just short of 2 s, and the next call
    // stops 121 frames after it.
    app.Run(2 + 119);
    EXPECT_EQ(builds, 1);
    app.Run(2 + 121);
    EXPECT_EQ(builds, 2);
    // The flag is static, so rebuilding the scene does not reset it.
    EXPECT_TRUE(Config::isPlayerAlive);
    Gamification::Instance = nullptr;
}

TEST_F(FrameTest, TheBuildUpWaitsForTheFieldThenOpensTheFirstScreen) {
    struct Case {
        int matchCount;
        const char* screen;
    };
    const Case cases[] = {{0, "start"}, {1, "merge board"}, {25, "merge board"}};
    for (const Case& c : cases) {
        Gamification state;
        state.SetMatchCount(c.matchCount);
        Gamification::Instance = &state;
        // The field is not part of the scene, so no frame changes it and the test alone decides
        // when it is ready.
        CollectibleManager field;
        engine::Scene scene;
        scene.CreateObject("EventManager").AddComponent<EventManager>();
        Engine& driver = scene.CreateObject("Engine").AddComponent<Engine>();
        driver.collectibleManager = &field;
        Log log;
        driver.showLevelStart = [&] { log.push_back("start"); };
        driver.showMergeBoard = [&] { log.push_back("merge board"); };
        EventManager::uiRefreshEvent->AddListener(
            &log, [&](UIRefreshType t) { log.push_back(std::to_string(static_cast<int>(t))); });
        // Several frames pass with the field not ready, and neither a refresh nor a screen may
        // appear.
        for (int i = 0; i < 3; ++i) scene.Tick(1.0 / 60.0);
        EXPECT_TRUE(log.empty()) << c.matchCount;
        field.isReady = true;
        for (int i = 0; i < 3; ++i) scene.Tick(1.0 / 60.0);
        // The refresh comes before the screen. Three frames ran after the field became ready but
        // there is one pair of entries, so the build-up happens once. A match count of 0 opens the
        // start screen; 1 and 25 open the merge board.
        EXPECT_EQ(log, (Log{"576", c.screen})) << c.matchCount;
        EXPECT_TRUE(driver.didBuildUp());
        Gamification::Instance = nullptr;
    }
}

TEST_F(Driver, PaidOutVideosGoToTheChestOrTheEndPopUp) {
    driver_->showAwardChest = [this] { log_.push_back("chest"); };
    driver_->awardPlayer = [this](RewardVideoType t) { log_.push_back(RewardVideoTypeName(t)); };
    for (RewardVideoType type : {RewardVideoType::CardPurchase, RewardVideoType::GoldMultiplier,
                                 RewardVideoType::AchievementClaim, RewardVideoType::DailyRewardClaim})
        bus_->SendAdEvent(AdActionType::AwardRewardVideo, type);
    // A card purchase opens the chest. The other three types are passed on unchanged to
    // awardPlayer.
    EXPECT_EQ(log_, (Log{"chest", "GoldMultiplier", "AchievementClaim", "DailyRewardClaim"}));
    EXPECT_TRUE(ads_->calls.empty());
}

TEST_F(FrameTest, TheDesktopNetworkGrantsAVideoWhenItsCountdownEnds) {
    AdNetwork::SetCurrent(std::make_unique<LocalAdNetwork>());
    // The recorder is no longer the current network, so the pointer to it must not be used again.
    ads_ = nullptr;
    engine::Scene scene;
    scene.CreateObject("EventManager").AddComponent<EventManager>();
    scene.CreateObject("AdController").AddComponent<AdController>();
    scene.CreateObject("Engine").AddComponent<Engine>();
    scene.Tick(1.0 / 60.0);
    engine::Time::Advance(10.0);
    Log log;
    EventManager::adEvent->AddListener(&log, [&](AdActionType a, RewardVideoType v) {
        log.push_back(std::string(AdActionTypeName(a)) + " " + RewardVideoTypeName(v));
    });
    EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::GemMultiplier);
    EXPECT_EQ(log, (Log{"ShowRewardVideo GemMultiplier"}));
    // 240 frames are 4 s, still within the countdown. The 62 frames below bring the total to 302,
    // just over 5 s, by which time the award has been sent.
    for (int frame = 0; frame < 4 * 60; ++frame) scene.Tick(1.0 / 60.0);
    EXPECT_EQ(log, (Log{"ShowRewardVideo GemMultiplier"})) << "nothing is granted before the video ends";
    for (int frame = 0; frame < 62; ++frame) scene.Tick(1.0 / 60.0);
    EXPECT_EQ(log, (Log{"ShowRewardVideo GemMultiplier", "AwardRewardVideo GemMultiplier"}));
    // The request and the award are each reported once, in that order.
    EXPECT_EQ(analytics_->designEvents,
              (std::vector<std::string>{"GameLaunch:", "AdAction:RequestRVGemMultiplier",
                                        "AdAction:AwardRVGemMultiplier"}));
}

TEST_F(Driver, AMatchStartCountsAndTellsTheServiceInOrder) {
    // The count rises before anything is reported, so starting from 4 the store, the level call
    // and the design event all carry 5.
    state_.SetMatchCount(4);
    Gamification::Instance = &state_;
    engine::Time::Advance(10.0);
    EventManager::uiRefreshEvent->AddListener(
        this, [this](UIRefreshType t) { log_.push_back(std::to_string(static_cast<int>(t))); });
    bus_->SendEvent(GameEventType::ShallStartMatch);
    EXPECT_TRUE(Config::isMatchActive());
    EXPECT_EQ(state_.matchCount(), 5);
    EXPECT_EQ(store().GetInt("MatchCount"), 5);
    EXPECT_EQ(state_.leagueMatchCount(), 1);
    EXPECT_EQ(log_, (Log{"ShallStartMatch", "4095"}));
    EXPECT_EQ(analytics_->calls,
              (std::vector<std::string>{"design GameLaunch:1.1.0 0", "gameplayStarted", "levelStarted 005",
                                        "design MatchActions:Start:Match-005 0"}));
}

}  // namespace
