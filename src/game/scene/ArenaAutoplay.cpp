/*
 * Plays whole matches with a bot, prints a line for each and ends with totals and, on request,
 * balance figures. RunAutoplay first makes a key-value store current, either the caller's folder
 * or a temporary one, and then calls Run. Run sets time, seed and clock before the app builds the
 * scene through Build or BuildWithScreens. From then on a hook called by the app watches the match
 * director: it selects the league once, reports finished matches, moves the run's own clock and
 * quits when the matches are done or a time limit passes. Store and clock are process-wide, so
 * guard objects put them back when the run ends.
 */
#include "game/scene/ArenaAutoplay.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/ManualClock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/scene/BalanceReport.h"
#include "game/scene/Bot.h"
#include "game/scene/Engine.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/popups/PopUp.h"

namespace Tavrin {

// Leaves `game` null, which is how ScreenShown recognises a run without screens. Without a bot the
// `bot` reference stays empty too, so Run, which uses it right away, passes true.
ArenaHeadless ArenaAutoplay::Build(engine::Scene& scene, bool withBot) {
    ArenaHeadless h;
    engine::Scene::Batch batch(scene);
    h.events = &scene.CreateObject("EventManager").AddComponent<EventManager>();
    h.gamification = &scene.CreateObject("Gamification").AddComponent<Gamification>();
    h.arena = ArenaScene::Build(scene);
    h.engine = &ArenaScene::AddDriver(scene, h.arena, 2);
    h.director = &scene.CreateObject("MatchDirector").AddComponent<MatchDirector>();
    if (withBot) {
        h.bot = &AddBot(scene, h.arena);
        h.bot->director = h.director;
    }
    return h;
}

// Wires only what the arena parts contain. The director and, with screens, the merge board are set
// by the callers afterwards.
Bot& ArenaAutoplay::AddBot(engine::Scene& scene, const ArenaParts& arena) {
    Bot& bot = scene.CreateObject("Bot").AddComponent<Bot>();
    bot.player = arena.player;
    bot.joystick = arena.joystick;
    bot.characters = arena.characterManager;
    bot.collectibles = arena.collectibleManager;
    return bot;
}

// The result keeps a pointer to `parts`, so the caller's object must outlive it. Run therefore
// declares its GameSceneParts outside the build callback.
ArenaHeadless ArenaAutoplay::BuildWithScreens(engine::Scene& scene, GameSceneParts& parts) {
    parts = GameScene::Build(scene);
    ArenaHeadless h;
    h.events = parts.eventManager;
    h.gamification = parts.gamification;
    h.engine = parts.driver;
    h.arena = parts.arena;
    h.game = &parts;
    engine::Scene::Batch batch(scene);
    h.director = &scene.CreateObject("MatchDirector").AddComponent<MatchDirector>();
    // The real pop-ups and the merge board exist here and the bot operates them, so the director
    // must not stand in for them as it does in the arena-only build.
    h.director->drivesScreens = false;
    h.bot = &AddBot(scene, h.arena);
    h.bot->director = h.director;
    h.bot->board = parts.mergeManager;
    return h;
}

// Without a league manager the number is set directly. With one, a league that has no record is
// unlocked before the switch, using the difficulty level in force at that moment, which is still
// that of the league being left.
void ArenaAutoplay::SelectLeague(Gamification& game, int league) {
    if (!game.leagueManager) {
        game.SetLeague(league);
        return;
    }
    LeagueManager& leagues = *game.leagueManager;
    if (!leagues.GetData(league)) leagues.Unlock(league, game.leagueDifficultyLevel());
    leagues.SwitchLeague(league, false);
}

// The text is cut at 255 characters if it ever grows longer, because snprintf never writes past
// the buffer.
std::string ArenaAutoplay::MatchLine(int index, const MatchRecord& r) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "match %d: rank %d/%d, eliminations %d, upgrades %d, collected %d, game time %.1f s, gold %lld, "
        "gems %lld, end %s, start level %d",
        index, r.ranking, r.participants, r.eliminations, r.upgrades, r.collected, r.gameTime, r.gold, r.gems,
        MatchDirector::EndName(r.end), r.startLevel);
    return line;
}

std::string ArenaAutoplay::BalanceLine(const std::vector<MatchRecord>& records, int startLevelReached) {
    // The values are taken by copy, so sorting leaves the caller's order alone. An even count
    // averages the two middle values: 100, 140, 200 and 300 give mid = 2 and 0.5 * (140 + 200) =
    // 170. An empty list gives 0.
    const auto median = [](std::vector<float> values) {
        if (values.empty()) return 0.f;
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : 0.5f * (values[mid - 1] + values[mid]);
    };
    std::vector<float> lengths, evolutions;
    // Ordered maps print ranks ascending and ends alphabetically, so the lines of two runs can be
    // compared directly.
    std::map<int, int> ranks;
    std::map<std::string, int> ends;
    int early = 0;
    for (const MatchRecord& r : records) {
        lengths.push_back(r.gameTime);
        // A negative time means that the match had no evolution. It is left out of the median, yet
        // the match still counts in the total behind "within 20 s": 3 early ones in 10 matches
        // print 3/10 even if only 5 evolved.
        if (r.firstEvolution >= 0.f) evolutions.push_back(r.firstEvolution);
        if (r.firstEvolution >= 0.f && r.firstEvolution <= 20.f) ++early;
        ++ranks[r.ranking];
        ++ends[MatchDirector::EndName(r.end)];
    }
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "balance: median length " << median(lengths)
         << " s, median first evolution " << median(evolutions) << " s, within 20 s " << early << '/'
         << records.size() << ", ranks";
    for (const auto& [rank, count] : ranks) line << ' ' << rank << ':' << count;
    line << ", ends";
    for (const auto& [end, count] : ends) line << ' ' << end << ':' << count;
    line << ", start level reached " << startLevelReached;
    return line.str();
}

// The first hit wins: what the bot's record reports comes before the pop-ups, and the pop-ups
// before the board, so a pop-up is named even while the board is active as well.
std::string ArenaAutoplay::ScreenShown(const ArenaHeadless& h) {
    if (!h.game) return "the arena";
    if (const char* screen = h.bot ? h.bot->record.Shown() : nullptr) return screen;
    const auto shown = [](const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); };
    if (shown(h.game->levelEnd)) return "the End pop-up";
    if (shown(h.game->levelStart)) return "the Start pop-up";
    if (shown(h.game->mergeManager)) return "the merge board";
    return "no screen";
}

// Returns 1 when a match or the pause before it exceeds its limit or the report cannot be written,
// and otherwise the exit code of the app or of `options.run`.
int ArenaAutoplay::Run(const AutoplayOptions& options, std::ostream& out) {
    engine::Time::Reset();
    // Seeded before the app exists, so random draws made while the scene is built already follow
    // the seed.
    engine::Random::Seed(options.seed);
    engine::ManualClock* days = nullptr;
    if (options.matchesPerDay > 0) {
        const engine::Clock& device = engine::Clock::Current();
        const int64_t now = device.UtcSeconds();
        auto clock = std::make_unique<engine::ManualClock>(now, device.OffsetSecondsAt(now));
        // Ownership passes to Clock on the next line. The raw pointer stays usable until the guard
        // below replaces the clock.
        days = clock.get();
        engine::Clock::SetCurrent(std::move(clock));
    }
    // Declared before the app, so it is destroyed after it and the scene is torn down while the
    // run's own clock is still current. With `own` false the clock is not touched.
    struct RestoreClock {
        bool own;
        ~RestoreClock() {
            if (own) engine::Clock::SetCurrent(nullptr);
        }
    } restoreClock{days != nullptr};
    ArenaHeadless h;
    GameSceneParts game;
    // Kept outside the scene, so a rebuilt scene gives its bot only the rest: after 3 of 10
    // matches, matchesLeft becomes 7.
    int reported = 0;
    std::vector<MatchRecord> records;
    std::vector<BalanceSample> samples;
    // The -1 means that the starting gold has not been read yet; the first call of the hook
    // replaces it.
    int64_t goldBefore = -1, gemsBefore = 0;
    const bool sampling = options.balance || !options.report.empty();
    float matchStarted = 0.f, matchEnded = 0.f, lastReported = 0.f;
    int leaguePlayed = 1;
    constexpr float kLastBoardSeconds = 60.f;
    bool failed = false;
    engine::App app([&](engine::Scene& scene) {
        h = options.screens ? BuildWithScreens(scene, game) : Build(scene, true);
        h.bot->matchesLeft = options.matches - reported;
        if (options.addViews) options.addViews(h);
    });
    const auto wallStart = std::chrono::steady_clock::now();
    double gameSeconds = 0.0;
    bool leagueSet = options.league <= 0;
    app.AddFrameHook([&](engine::App& a) {
        // The central state has loaded the profile by now, and nothing has read the league yet.
        if (!leagueSet) {
            SelectLeague(*h.gamification, options.league);
            leagueSet = true;
        }
        if (goldBefore < 0) {
            // Gold is held scaled down by powers of 1000: 5 with coefficient 2 stands for
            // 5,000,000. The full amount is stored as the baseline for the balance report.
            goldBefore = h.gamification->gold() *
                         static_cast<int64_t>(std::pow(1000.0, h.gamification->coefficient()));
            gemsBefore = h.gamification->gem();
        }
        MatchDirector& director = *h.director;
        if (director.finished > reported) {
            ++reported;
            gameSeconds += director.last.gameTime;
            // A run that is killed keeps every line of the matches it finished.
            out << MatchLine(reported, director.last) << std::endl;
            if (options.balance) records.push_back(director.last);
            if (sampling)
                samples.push_back({director.last, leaguePlayed, h.gamification->gold(), h.gamification->gem(),
                                   h.gamification->coefficient()});
            // With 3 matches a day the clock moves after matches 3, 6 and 9, once the match has
            // been printed and sampled.
            if (days && reported % options.matchesPerDay == 0) days->Advance(engine::Clock::kSecondsPerDay);
            lastReported = engine::Time::time;
        }
        // With the screens, the run ends once the bot has played the board after its last match (or that
        // board never came up within a minute).
        if (reported >= options.matches && (!options.screens || h.bot->doneWithBoard ||
                                            engine::Time::time - lastReported > kLastBoardSeconds))
            a.Quit(0);
        if (!director.inMatch()) {
            // Refreshed on each call outside a match, so it freezes when the match begins and the
            // time limit counts from there. `matchEnded` does the reverse; it starts at 0, so the
            // wait for the first match counts from the start of the run.
            matchStarted = engine::Time::time;
            // A podium moves the league on before the match is reported: the league it was played in.
            leaguePlayed = h.gamification->league();
            if (reported < options.matches && engine::Time::time - matchEnded > options.boardTimeLimit) {
                out << "match " << reported + 1 << ": did not start within " << options.boardTimeLimit
                    << " s; stuck on " << ScreenShown(h) << std::endl;
                failed = true;
                a.Quit(1);
            }
        } else if (engine::Time::time - matchStarted > options.matchTimeLimit) {
            out << "match " << reported + 1 << ": did not end within " << options.matchTimeLimit << " s"
                << std::endl;
            failed = true;
            a.Quit(1);
        }
        if (director.inMatch()) matchEnded = engine::Time::time;
    });
    // The app is still alive after this call, so the references in `h` can be read for the totals
    // below.
    const int code = options.run ? options.run(app) : app.Run(options.frames);
    // A run cut short by its frame count still counts the match it was playing.
    gameSeconds += h.director->playedTime();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char total[160];
    std::snprintf(total, sizeof total, "total: %d matches, %.1f game s, %.1f wall s, ratio %.1f", reported,
                  gameSeconds, wall, wall > 0.0 ? gameSeconds / wall : 0.0);
    out << total << std::endl;
    if (options.balance) {
        out << BalanceLine(records, h.gamification->playerStartLevel()) << std::endl;
        // The starting gold is still -1 if the hook never ran, for example with zero frames, and
        // is then reported as 0.
        out << BalanceReport::Line(samples, std::max<int64_t>(0, goldBefore), gemsBefore) << std::endl;
        out << BalanceReport::ClimbLine(samples) << std::endl;
        for (const std::string& band : BalanceReport::BandLines(samples)) out << band << std::endl;
        out << BalanceReport::HeldLine(samples) << std::endl;
        if (options.screens) out << h.bot->record.Line() << std::endl;
    }
    if (!options.report.empty() &&
        !BalanceReport::WriteHtml(options.report, samples, std::max<int64_t>(0, goldBefore), gemsBefore)) {
        std::cerr << "grumbo: cannot write the report " << options.report << '\n';
        return 1;
    }
    // A time-out wins over `code`, because a custom `run` need not pass on the value given to
    // Quit.
    return failed ? 1 : code;
}

// With a data folder the profile is kept and its store stays current after the run. Without one,
// everything is stored in a temporary folder that is deleted on return or when an exception
// unwinds.
int RunAutoplay(const AutoplayOptions& options) {
    namespace fs = std::filesystem;
    if (!options.dataDir.empty()) {
        engine::KeyValueStore::SetCurrent(
            engine::KeyValueStore::Open(engine::KeyValueStore::DefaultFile(options.dataDir)));
        engine::Log::SetVerbose(false);
        return ArenaAutoplay::Run(options, std::cout);
    }
    // A throwaway profile in a folder of this run's own, gone however the run ends.
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) throw engine::StoreError("no temporary folder for the bot's profile: " + error.message());
    std::string pattern = (temporary / "grumbo-autoplay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on `pattern` holds the real folder
    // name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw engine::StoreError("cannot create a folder in " + temporary.string() + ": " +
                                 std::strerror(errno));
    struct RemoveOnExit {
        fs::path folder;
        ~RemoveOnExit() {
            // The store is let go before its folder is deleted. The removal uses the error-code
            // overload, since an exception must not leave a destructor.
            engine::KeyValueStore::SetCurrent(nullptr);
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{pattern};
    // Opened only once the guard exists, so a failure to open still removes the folder.
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(cleanup.folder / "prefs.db"));
    engine::Log::SetVerbose(false);
    return ArenaAutoplay::Run(options, std::cout);
}

}  // namespace Tavrin
