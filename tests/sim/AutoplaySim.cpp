#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FreshStart.h"
#include "RefusingStore.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/render/NullRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/frame/Config.h"
#include "game/scene/ArenaAutoplay.h"
#include "game/scene/ScreenRecord.h"
#include "game/services/AdNetwork.h"
#include "game/services/LocalAdNetwork.h"
#include "game/state/Gamification.h"
#include "game/ui/hud/StatsOverlay.h"
#include "game/ui/world/CardPictures.h"

namespace Tavrin {
namespace {

struct Line {
    int index = 0, rank = 0, participants = 0;
    char end[16] = {};
};

std::vector<Line> Parse(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        Line l;
        const size_t end = line.rfind("end ");
        if (end != std::string::npos &&
            std::sscanf(line.c_str(), "match %d: rank %d/%d,", &l.index, &l.rank, &l.participants) == 3 &&
            std::sscanf(line.c_str() + end, "end %15[A-Z]", l.end) == 1)
            lines.push_back(l);
    }
    return lines;
}

class AutoplaySim : public FreshStart {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("grumbo-sim-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "store.db"));
        engine::NetworkTime::SetCurrent(std::make_unique<engine::ManualNetworkTime>(0.0));
        // The headless game knows the card pictures by name.
        CardPictures::InstallNames(engine::SpriteAtlas::Default());
        Config::Reset();
    }
    void TearDown() override {
        engine::NetworkTime::SetCurrent(nullptr);
        Config::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder_;
};

TEST_F(AutoplaySim, TwentyBotMatchesOverFiveSeedsEndProperly) {
    const std::set<std::string> ends{"ELIMINATED", "WON", "DEATHMATCH"};
    int played = 0;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        AutoplayOptions options;
        options.matches = 4;
        options.seed = seed;
        std::ostringstream out;
        ASSERT_EQ(ArenaAutoplay::Run(options, out), 0) << out.str();
        const std::vector<Line> lines = Parse(out.str());
        ASSERT_EQ(lines.size(), 4u) << out.str();
        for (const Line& l : lines) {
            EXPECT_TRUE(ends.count(l.end)) << l.end;
            EXPECT_GE(l.rank, 1);
            EXPECT_LE(l.rank, l.participants);
        }
        played += static_cast<int>(lines.size());
    }
    EXPECT_EQ(played, 20);
    EXPECT_EQ(engine::KeyValueStore::Current().GetInt("MatchCount", -1), 20);
}

// Between matches the bot has a time bound as it has inside one: a Start pop-up that waits for ever (for an
// interstitial that never closes) stops the run with one line naming it.
TEST_F(AutoplaySim, ABotStuckBetweenMatchesStopsWithALineNamingTheScreen) {
    AutoplayOptions options;
    options.matches = 2;
    options.boardTimeLimit = 60.f;
    Config::shallWaitForinterstitial = true;
    std::ostringstream out;
    EXPECT_EQ(ArenaAutoplay::Run(options, out), 1);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find("total:")),
              "match 1: did not start within 60 s; stuck on the Start pop-up\n");
}

// A profile holding the ends of int in every number plays its match like any other (the sanitizer build
// fails on any arithmetic that overflows on the way).
TEST_F(AutoplaySim, StoredIntExtremesPlayAMatch) {
    for (const char* extreme : {"2147483647", "-2147483648"}) {
        SCOPED_TRACE(extreme);
        std::filesystem::remove_all(folder_);
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "store.db"));
        engine::KeyValueStore& store = engine::KeyValueStore::Current();
        for (const char* key : {"PlayerStartLevel", "InitialVersion", "InstallDay", "InstallTime",
                                "MatchCount", "PurchaseCount", "LevelPurchaseCount", "Ruby", "MergeTutorial",
                                "Gold", "Gem", "Card", "Coefficient"})
            store.SetString(key, extreme);
        const std::string three = std::string(extreme) + "," + extreme + "," + extreme;
        for (const char* key : {"Medals", "Formation", "CardDeck", "Environments", "DailyRewards"})
            store.SetString(key, three);
        Config::Reset();
        AutoplayOptions options;
        std::ostringstream out;
        EXPECT_EQ(ArenaAutoplay::Run(options, out), 0) << out.str();
        EXPECT_EQ(Parse(out.str()).size(), 1u) << out.str();
    }
}

TEST_F(AutoplaySim, TheSameSeedPrintsTheSameMatches) {
    std::string runs[2];
    for (std::string& text : runs) {
        std::filesystem::remove_all(folder_);
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "store.db"));
        Config::Reset();
        AutoplayOptions options;
        options.matches = 2;
        options.seed = 9;
        std::ostringstream out;
        ASSERT_EQ(ArenaAutoplay::Run(options, out), 0);
        text = out.str();
        text.erase(text.find("total:"));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(AutoplaySim, EachMatchLineIsFlushedAndARunCutShortCountsTheSecondsPlayed) {
    // Remembers what had been written at every flush.
    struct Flushes : std::stringbuf {
        std::vector<std::string> seen;
        int sync() override {
            seen.push_back(str());
            return 0;
        }
    };
    Flushes finished;
    std::ostream out(&finished);
    AutoplayOptions options;
    options.seed = 3;
    options.screens = false;  // the stand-in's fixed countdown times the cut
    ASSERT_EQ(ArenaAutoplay::Run(options, out), 0);
    ASSERT_GE(finished.seen.size(), 2u);
    EXPECT_EQ(Parse(finished.seen.front()).size(), 1u) << "the match line is out before the total";
    EXPECT_EQ(finished.seen.front().find("total:"), std::string::npos);

    // 10 s of frames: the countdown, then some 7 s of a match that never ends.
    std::ostringstream cut;
    options.matches = 3;
    options.frames = 600;
    ASSERT_EQ(ArenaAutoplay::Run(options, cut), 0);
    int matches = -1;
    float seconds = -1.f;
    ASSERT_EQ(std::sscanf(cut.str().c_str(), "total: %d matches, %f game s", &matches, &seconds), 2)
        << cut.str();
    EXPECT_EQ(matches, 0);
    EXPECT_GT(seconds, 5.f);
    EXPECT_LT(seconds, 10.f);
}

// A write the disk refuses ends the bot's run with the store's error, at start-up and in the pay-out that a
// timed sequence makes after the match; the refused pay-out leaves every key as it was.
TEST_F(AutoplaySim, ARefusedWriteStopsTheRunAndChangesNothing) {
    for (const char* refused : {"*", "Gem"}) {  // the load writes "Gem" once, the pay-out next
        SCOPED_TRACE(refused);
        std::filesystem::remove_all(folder_);
        auto owned = std::make_unique<RefusingStore>(folder_ / "store.db");
        RefusingStore& store = *owned;
        engine::KeyValueStore::SetCurrent(std::move(owned));
        store.refused = refused;
        store.passes = std::string(refused) == "Gem" ? 1 : 0;
        Config::Reset();
        AutoplayOptions options;
        options.seed = 3;
        options.matchTimeLimit = 400.f;  // a run that swallowed the failure would end here
        std::ostringstream out;
        std::string failure;
        try {
            ArenaAutoplay::Run(options, out);
        } catch (const engine::StoreError& e) {
            failure = e.what();
        }
        EXPECT_NE(failure.find("cannot write"), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("match 1:"), std::string::npos) << "no match is recorded";
        engine::KeyValueStore::SetCurrent(nullptr);
        const auto stored = engine::KeyValueStore::Open(folder_ / "store.db");
        if (std::string(refused) == "*") {
            EXPECT_TRUE(stored->All().empty());
            continue;
        }
        EXPECT_EQ(stored->GetInt("MatchCount"), 1);
        EXPECT_EQ(stored->GetString("Gold"), "0");
        EXPECT_EQ(stored->GetString("Medals"), "0,0,0");
        EXPECT_EQ(stored->GetString("PlayerLeagueData").find("\"minRank\""), std::string::npos);
    }
}

// The stats label sits on an overlay canvas: the bot, which steers and taps through the main canvas when
// there is one, still plays its match headless.
TEST_F(AutoplaySim, TheStatsOverlayChangesNothingTheBotSees) {
    engine::NullRenderer renderer;
    AutoplayOptions options;
    options.seed = 4;
    options.screens = false;  // the arena alone has no main canvas of its own
    bool overlaid = false, mainCanvas = false;
    options.run = [&](engine::App& app) {
        StatsOverlay::Install(app, renderer);
        app.AddFrameHook([&](engine::App&) {
            overlaid = overlaid || engine::Canvas::overlay() != nullptr;
            mainCanvas = mainCanvas || engine::Canvas::main() != nullptr;
        });
        return app.Run(40000);
    };
    std::ostringstream out;
    ASSERT_EQ(ArenaAutoplay::Run(options, out), 0) << out.str();
    EXPECT_EQ(Parse(out.str()).size(), 1u) << out.str();
    EXPECT_TRUE(overlaid);
    EXPECT_FALSE(mainCanvas);
}

// Counters and purses at their largest stay there through a won match instead of wrapping around.
TEST_F(AutoplaySim, StoredExtremesSaturate) {
    const std::string maxInt = "2147483647", maxLong = "9223372036854775807";
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    const std::map<std::string, std::string> extremes = {
        {"MatchCount", maxInt},
        {"Gold", maxLong},
        {"Gem", maxLong},
        {"Card", maxLong},
        {"Ruby", maxInt},
        {"PurchaseCount", maxInt},
        {"Medals", maxInt + "," + maxInt + "," + maxInt},
        {"PlayerLeagueData", "{\"activeLeagueID\":" + maxInt + ",\"data\":[{\"id\":" + maxInt +
                                 ",\"data\":[1,1," + maxInt + "," + maxInt + "],\"maxEarning\":" + maxLong +
                                 "}],\"shallSwitchToNewest\":false}"},
    };
    for (const auto& [key, value] : extremes) store.SetString(key, value);
    std::string achievements = "{\"achievements\":[";
    for (int type = 1; type <= 7; ++type)
        achievements += std::string(type > 1 ? "," : "") + "{\"type\":" + std::to_string(type) +
                        ",\"level\":" + maxInt + ",\"count\":" + maxInt + ",\"levelCount\":" + maxInt + "}";
    store.SetString("AchivementData", achievements + "]}");

    AutoplayOptions options;
    options.seed = 3;         // the bot wins: a medal, a completed league and every achievement counted
    options.screens = false;  // on the board the bot would spend the purses it checks
    std::ostringstream out;
    ASSERT_EQ(ArenaAutoplay::Run(options, out), 0) << out.str();
    ASSERT_NE(out.str().find("rank 1/"), std::string::npos) << out.str();
    for (const char* key : {"MatchCount", "Gold", "Gem", "Card", "Ruby", "PurchaseCount", "Medals"})
        EXPECT_EQ(store.GetString(key), extremes.at(key)) << key;
    for (const char* key : {"PlayerLeagueData", "AchivementData"}) {
        const std::string stored = store.GetString(key);
        EXPECT_EQ(stored.find('-'), std::string::npos) << key << ": " << stored;
        EXPECT_NE(stored.find(maxInt), std::string::npos) << key << ": " << stored;
    }
}

// Thirty matches round the whole loop through the screens: the bot's merges raise the start level, its
// purchases spend gold, and the profile stays sound on every frame.
TEST_F(AutoplaySim, ThirtyMatchesThroughTheScreensRaiseTheStartLevelAndSpendGold) {
    AutoplayOptions options;
    options.matches = 30;
    options.seed = 6;
    options.balance = true;
    long long lowestGold = 0;
    int badEntries = 0, maxSlots = 0, levels = 0;
    Gamification* g = nullptr;
    options.run = [&](engine::App& app) {
        app.AddFrameHook([&](engine::App&) {
            g = Gamification::Instance;
            if (!g) return;
            lowestGold = std::min<long long>(lowestGold, g->gold());
            maxSlots = g->gameSettings().maxSlotCount;
            levels = g->maxCharacterLevel();
            for (const int v : g->formation) badEntries += v < -2 || v > levels;
        });
        return app.Run();
    };
    std::ostringstream out;
    ASSERT_EQ(ArenaAutoplay::Run(options, out), 0) << out.str();
    const std::vector<Line> lines = Parse(out.str());
    ASSERT_EQ(lines.size(), 30u) << out.str();
    EXPECT_EQ(lowestGold, 0) << "gold never below 0";
    EXPECT_EQ(badEntries, 0) << "every slot locked, empty, reserved or a card of a known level";
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    EXPECT_GT(store.GetInt("PurchaseCount"), 10) << "the bot spent its gold on cards";
    const int startLevel = store.GetInt("PlayerStartLevel");
    EXPECT_GE(startLevel, 4) << out.str();
    EXPECT_NE(out.str().find("start level reached " + std::to_string(startLevel)), std::string::npos);
    // The formation as stored: at most the settings' slots, the start level its best card ever.
    std::vector<int> formation;
    std::istringstream stored(store.GetString("Formation"));
    for (std::string v; std::getline(stored, v, ',');) formation.push_back(std::stoi(v));
    EXPECT_LE(static_cast<int>(formation.size()), maxSlots);
    for (const int v : formation) EXPECT_LE(v, startLevel);
    // Each match line tells the start level the match was played at.
    std::vector<int> played;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
        int level = 0;
        const size_t at = line.rfind(", start level ");
        if (line.starts_with("match ") && at != std::string::npos &&
            std::sscanf(line.c_str() + at, ", start level %d", &level) == 1)
            played.push_back(level);
    }
    ASSERT_EQ(played.size(), 30u);
    EXPECT_EQ(played.front(), 1) << "the first match at level 1";
    EXPECT_GT(played.back(), played.front()) << "later matches start higher";
    EXPECT_TRUE(std::is_sorted(played.begin(), played.end())) << "the start level never falls";
}

// The run ends on the board after its last match, once the bot has played it: the start level reached counts
// the merges made there, while the match line keeps the level the match was played at.
TEST_F(AutoplaySim, TheStartLevelReachedCountsTheBoardAfterTheLastMatch) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt("PlayerStartLevel", 2);
    store.SetString("Formation", "2,1,0");
    store.SetString("Gold", "100000");
    store.SetInt("MergeTutorial", 2);
    AutoplayOptions options;
    options.matches = 1;
    options.seed = 6;
    options.balance = true;
    std::ostringstream out;
    ASSERT_EQ(ArenaAutoplay::Run(options, out), 0) << out.str();
    EXPECT_NE(out.str().find(", start level 2\n"), std::string::npos) << out.str();
    EXPECT_EQ(store.GetInt("PlayerStartLevel"), 3) << "bought a card, merged 1 + 1 and 2 + 2: " << out.str();
    EXPECT_NE(out.str().find("start level reached 3"), std::string::npos) << out.str();
}

// A few matches a day apart from a profile with something waiting on every screen: the bot opens each screen
// and pop-up between matches, takes what it offers, and the run logs no warning or error.
TEST_F(AutoplaySim, AFewMatchesADayApartGoThroughEveryScreen) {
    // As the headless game has them: the desktop's videos, a time server.
    AdNetwork::SetCurrent(std::make_unique<LocalAdNetwork>());
    auto network = std::make_unique<engine::ManualNetworkTime>();
    network->FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt("MatchCount", 1);     // the board, not the Start pop-up, at launch
    store.SetInt("MergeTutorial", 2);  // the tutorial done
    store.SetString("Gold", "0");      // no card to buy: a video for the chest instead
    store.SetString("Formation", "1,0,0,-1");
    store.SetString("CardDeck", "1");    // a card waiting in the deck
    store.SetString("Gem", "7000");      // an arena to buy (the first costs 6000)
    store.SetString("Medals", "2,1,1");  // medals to cash in
    std::vector<std::string> logged;
    engine::Log::SetSink([&logged](engine::Log::Level level, const std::string& line) {
        if (level != engine::Log::Level::Info) logged.push_back(line);
    });
    AutoplayOptions options;
    options.matches = 3;
    options.seed = 1;           // two podium finishes among the three: League complete comes up
    options.matchesPerDay = 1;  // the day's reward comes due after every match
    options.balance = true;
    std::ostringstream out;
    const int code = ArenaAutoplay::Run(options, out);
    engine::Log::SetSink({});
    ASSERT_EQ(code, 0) << out.str();
    const std::string text = out.str();
    const size_t at = text.find("\nscreens: ");
    ASSERT_NE(at, std::string::npos) << text;
    std::istringstream line(text.substr(at + 10, text.find('\n', at + 1) - at - 10));
    int entries = 0;
    for (std::string entry; std::getline(line, entry, ',');) {
        ++entries;
        EXPECT_GT(std::stoi(entry.substr(entry.rfind(' ') + 1)), 0) << entry << " in" << text.substr(at);
    }
    EXPECT_EQ(entries, static_cast<int>(ScreenRecord::kEntries));
    // What the taps took is in the profile.
    EXPECT_NE(store.GetString("DailyRewards").find('2'), std::string::npos) << "a day's reward claimed";
    EXPECT_NE(store.GetString("Environments").substr(0, 2), "2,") << "another arena selected";
    EXPECT_GT(store.GetInt("Ruby"), 0) << "medals cashed in";
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// The balance the bot meets round the whole loop from a fresh profile, over a few seeds: a fair fight in the
// first leagues (neither the old walkover nor a wall), a start level that climbs, gold that goes into cards,
// and a profile that stays inside its ranges on every frame.
TEST_F(AutoplaySim, FortyMatchesFromAFreshProfileAreAFairFightThatRaisesTheStartLevel) {
    constexpr int kMatches = 40;
    int podiums = 0, wins = 0, played = 0;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::filesystem::remove_all(folder_);
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "store.db"));
        Config::Reset();
        AutoplayOptions options;
        options.matches = kMatches;
        options.seed = seed;
        options.balance = true;
        std::vector<std::string> outOfRange;
        options.run = [&](engine::App& app) {
            app.AddFrameHook([&](engine::App&) {
                const Gamification* g = Gamification::Instance;
                if (!g || !outOfRange.empty()) return;
                const int levels = g->maxCharacterLevel();
                const auto check = [&](bool ok, const char* what) {
                    if (!ok) outOfRange.push_back(what);
                };
                check(g->gold() >= 0 && g->gem() >= 0 && g->card() >= 0 && g->ruby() >= 0, "a purse below 0");
                check(g->playerStartLevel() >= 1 && g->playerStartLevel() <= levels, "start level");
                check(g->playerLevel >= 1 && g->playerLevel <= levels, "match level");
                check(g->coefficient() == 0 || g->coefficient() == 1, "gold unit");
                check(g->purchaseCount() >= 0, "purchase count");
                check(g->league() >= 1, "league");
                check(static_cast<int>(g->formation.size()) <= g->gameSettings().maxSlotCount, "slot count");
                for (const int v : g->formation) check(v >= -2 && v <= g->playerStartLevel(), "slot entry");
                for (const int m : g->medals) check(m >= 0, "medal count");
            });
            return app.Run();
        };
        std::ostringstream out;
        ASSERT_EQ(ArenaAutoplay::Run(options, out), 0) << out.str();
        EXPECT_TRUE(outOfRange.empty()) << (outOfRange.empty() ? "" : outOfRange.front());
        const std::vector<Line> lines = Parse(out.str());
        ASSERT_EQ(lines.size(), static_cast<size_t>(kMatches));
        for (const Line& l : lines) {
            podiums += l.rank <= 3;
            wins += l.rank == 1;
        }
        played += kMatches;
        // The start level after each tenth of the run, and the gold earned and spent.
        const std::string text = out.str();
        const size_t tenths = text.find("start level by tenth ");
        ASSERT_NE(tenths, std::string::npos) << text;
        std::vector<int> levels(10);
        ASSERT_EQ(std::sscanf(text.c_str() + tenths, "start level by tenth %d %d %d %d %d %d %d %d %d %d",
                              &levels[0], &levels[1], &levels[2], &levels[3], &levels[4], &levels[5],
                              &levels[6], &levels[7], &levels[8], &levels[9]),
                  10);
        EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
        EXPECT_GT(levels[7], levels[0]) << "the start level rises over the first thirty matches";
        // Start level 5 is reached after 7 to 20 matches: the first match played at it is the 8th to the
        // 21st.
        int firstAtFive = 0;
        std::istringstream matchLines(text);
        for (std::string line; firstAtFive == 0 && std::getline(matchLines, line);) {
            int index = 0, level = 0;
            const size_t at = line.rfind(", start level ");
            if (line.starts_with("match ") && at != std::string::npos &&
                std::sscanf(line.c_str(), "match %d:", &index) == 1 &&
                std::sscanf(line.c_str() + at, ", start level %d", &level) == 1 && level >= 5)
                firstAtFive = index;
        }
        EXPECT_GE(firstAtFive, 8) << "start level 5 takes at least seven matches";
        EXPECT_LE(firstAtFive, 21) << "and at most twenty";
        EXPECT_GT(firstAtFive, 0);
        long long earned = 0, spent = 0;
        const size_t gold = text.find("gold earned ");
        ASSERT_NE(gold, std::string::npos);
        ASSERT_EQ(std::sscanf(text.c_str() + gold, "gold earned %lld spent %lld", &earned, &spent), 2);
        EXPECT_GT(earned, 0);
        EXPECT_GE(spent * 5, earned) << "the gold goes into cards";
        EXPECT_GE(engine::KeyValueStore::Current().GetInt("PurchaseCount"), 15);
    }
    // Three seeds of forty: the old walkover (57 % podium) and a wall (below 15 %) both fall outside.
    EXPECT_GE(podiums * 100, played * 20) << podiums << " podiums in " << played;
    EXPECT_LE(podiums * 100, played * 50) << podiums << " podiums in " << played;
    EXPECT_GE(wins * 100, played * 5) << wins << " wins in " << played;
    EXPECT_LE(wins * 100, played * 35) << wins << " wins in " << played;
}

// The balance figures: an even count takes the middle pair's mean, matches without an evolution stay out of
// its median and the early count, each rank and end is counted.
using AutoplayBalance = FreshStart;

TEST_F(AutoplayBalance, TheLineSumsUpTheMatches) {
    auto record = [](int rank, float length, float evolution, GameEventType end) {
        MatchRecord r;
        r.ranking = rank;
        r.gameTime = length;
        r.firstEvolution = evolution;
        r.end = end;
        return r;
    };
    const std::vector<MatchRecord> records{
        record(1, 150.f, 8.f, GameEventType::PlayerDidWin),
        record(4, 90.f, 30.f, GameEventType::PlayerDidGetEliminated),
        record(4, 100.f, -1.f, GameEventType::PlayerDidGetEliminated),
        record(2, 200.f, 12.f, GameEventType::PlayerDidGetEliminated),
    };
    const std::string line = ArenaAutoplay::BalanceLine(records, 1);
    EXPECT_NE(line.find("median length 125.0 s"), std::string::npos) << line;
    EXPECT_NE(line.find("median first evolution 12.0 s"), std::string::npos) << line;
    EXPECT_NE(line.find("within 20 s 2/4"), std::string::npos) << line;
    EXPECT_NE(line.find("ranks 1:1 2:1 4:2"), std::string::npos) << line;
    EXPECT_NE(line.find("ELIMINATED:3"), std::string::npos) << line;
    EXPECT_NE(line.find("WON:1"), std::string::npos) << line;
}

}  // namespace
}  // namespace Tavrin
