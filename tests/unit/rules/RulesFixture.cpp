/*
 * Builds the isolated world the rule tests run in: a temporary store, hand-set clocks, fixed
 * settings and a scene with the event bus and the game state. SetUp installs the process-wide
 * services, StartGame builds the scene on top of them and Listen records what the bus carries from
 * then on. Restart repeats the build over the same store, so only what was saved survives.
 * TearDown takes everything down again, scene first.
 */
#include "RulesFixture.h"

#include <unistd.h>

#include "game/frame/Config.h"

namespace Tavrin {

namespace {

// Tests rely on this number: a level 20 card can no longer merge, and a deck card of level 99 is
// held at 20.
constexpr int kLevels = 20;

}  // namespace

void RulesTest::SetUp() {
    // Process id and test name keep the stores of tests running in parallel apart. A folder left
    // under the same name is deleted first, so the store starts empty.
    folder_ = std::filesystem::temp_directory_path() /
              ("grumbo-rules-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "store.db"));
    store().SetString(Config::kInitialVersionKey, "1.0.8");

    auto manualClock = std::make_unique<engine::ManualClock>(kInstallUtc + 3600);
    // The raw pointer is taken before ownership moves to the clock service. It lets a test set the
    // time and is valid until TearDown replaces the clock; the network time below works the same
    // way.
    clock = manualClock.get();
    engine::Clock::SetCurrent(std::move(manualClock));
    auto manualNetwork = std::make_unique<engine::ManualNetworkTime>(
        engine::ManualNetworkTime::FromUtcSeconds(kInstallUtc + 3600));
    networkTime = manualNetwork.get();
    engine::NetworkTime::SetCurrent(std::move(manualNetwork));

    Config::Reset();
    engine::Time::Reset();
    // The sink captures this fixture, so TearDown has to remove it before the object dies.
    engine::Log::SetSink([this](engine::Log::Level level, const std::string& line) {
        if (level != engine::Log::Level::Info) warnings.push_back(line);
    });
}

void RulesTest::TearDown() {
    // The scene goes first, while the store and clocks are still installed, and the store is
    // released before its folder is deleted.
    scene_.reset();
    engine::Log::SetSink({});
    game = nullptr;
    Config::Reset();
    engine::NetworkTime::SetCurrent(nullptr);
    engine::Clock::SetCurrent(nullptr);
    engine::KeyValueStore::SetCurrent(nullptr);
    std::filesystem::remove_all(folder_);
}

GameSettings RulesTest::DefaultSettings() {
    GameSettings s;
    for (int level = 1; level <= kLevels; ++level) {
        ProgressionData data;
        data.modelTemplate = "M0-Level" + std::to_string(level);
        data.targetPoint = 10 * level;
        s.progression.data.push_back(data);
    }
    for (int league = 1; league <= 10; ++league) {
        LeagueData data;
        data.areaStartRadius = 20.0f;
        data.matchDuration = 60.0f;
        s.progression.leagues.push_back(data);
    }
    // The elimination cap of 1000 is out of reach for the tested levels until a test lowers it,
    // while the cap of 5 for replayed leagues is low enough to show at once.
    s.economy = EconomySettings{.baseCost = 100,
                                .incFactor = 1.5f,
                                .constantPriceStartLevel = 10,
                                .constantEarningRatioRange = {0.5f, 0.3f},
                                .constantEarningRatioDecrement = 0.05f,
                                .maxEliminateGemEarning = 1000,
                                .prevLeagueMaxEliminateGemEarning = 5,
                                .environmentBasePrice = 100};
    s.metadata.rewards.assign(7, DailyReward{});
    s.areaMaxStartRadius = 30.0f;
    s.areaMinStartRadius = 10.0f;
    s.areaMinRadius = 5.0f;
    s.minParticipantCount = 8;
    s.maxParticipantCount = 24;
    s.speedBoost = 1.5f;
    s.postEliminationMatchTime = 1.0f;
    s.maxSlotCount = 12;
    s.mergeGemEarning = 10;
    s.earningSliceRange = {0.25f, 0.75f};
    s.earningSliceSize = 0.1f;
    s.medalMultipliers = {3, 2, 1};
    s.medalRubyRates = {10, 5, 2};
    s.gemEarningMultipliers = {1, 2};
    s.cardRewardRate = 1.0f;
    s.leagueFinishRanking = 3;
    s.matchDifficulty = Cohort::DifficultMatch;
    s.ratingShowFreq = 3;
    return s;
}

Gamification& RulesTest::StartGame() {
    SettingsLibrary library;
    // The settings are copied here, so later changes must go to the running game's
    // gameSettingsLib.
    library.gameSettingsLib = {settings, settings, settings};
    library.gamification.minRadius = 5.0f;
    library.gamification.maxRadius = 40.0f;
    library.gamification.nicknames = "Ann,Bob,Cid";
    SettingsLibrary::SetCurrent(std::move(library));

    // The old scene is destroyed before the new one is made, so two buses never exist together.
    scene_.reset();
    scene_ = std::make_unique<engine::Scene>();
    {
        engine::Scene::Batch batch(*scene_);
        scene_->CreateObject("EventManager").AddComponent<EventManager>();
        game = &scene_->CreateObject("Gamification").AddComponent<Gamification>();
    }
    // Listening starts after the build, so events sent while the profile loads are not recorded.
    Listen();
    return *game;
}

Gamification& RulesTest::Restart() {
    scene_.reset();
    // Config holds static state that would otherwise outlive the scene, which a real restart would
    // not allow.
    Config::Reset();
    return StartGame();
}

// Day 2 with 3600 seconds puts the network at 01:00 two days after install, while liveToday gets
// that day's midnight without the seconds. The manual clock stays where it is. liveToday is
// computed in int, which holds for days up to 5179.
void RulesTest::SetNetworkDay(int day, int seconds) {
    networkTime->SetMilliseconds(
        engine::ManualNetworkTime::FromUtcSeconds(kInstallUtc + int64_t{day} * 86400 + seconds));
    Config::liveToday = static_cast<int>(kInstallUtc) + day * 86400;
}

void RulesTest::Listen() {
    analytics.clear();
    refreshes.clear();
    gameEvents.clear();
    EventManager::analyticsEvent->AddListener(
        this, [this](AnalyticsType type, const std::string& action, const std::string& label, int value) {
            analytics.push_back({type, action, label, value});
        });
    EventManager::uiRefreshEvent->AddListener(
        this, [this](UIRefreshType type) { refreshes.push_back(static_cast<int>(type)); });
    EventManager::gameEvent->AddListener(this, [this](GameEventType type) { gameEvents.push_back(type); });
}

}  // namespace Tavrin
