#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "game/arena/MatchDirector.h"
#include "game/scene/ArenaScene.h"
#include "game/scene/GameScene.h"

namespace engine {
class App;
}

namespace Tavrin {

struct ArenaHeadless;
class Bot;
class Engine;
class EventManager;
class Gamification;

struct AutoplayOptions {
    int matches = 1;
    uint32_t seed = 1;
    /// Store folder; empty: a fresh temporary one.
    std::string dataDir;
    /// League to play in; 0 keeps the stored one.
    int league = 0;
    /// A day passes after this many matches: the run plays on a clock of its own, started at the device
    /// clock's time and moved on a day at a time (the system clock is current again after the run). 0 keeps
    /// the device clock.
    int matchesPerDay = 0;
    /// After the total, a line of the figures that tune the balance (lengths, ranks, first evolutions).
    bool balance = false;
    /// A page of charts of the run's figures (HTML with inline SVG); empty writes none.
    std::string report;
    /// Frames to run at most; negative runs until the matches are over.
    long frames = -1;
    /// Give up on a match after this many game seconds.
    float matchTimeLimit = 900.f;
    /// Give up after this many game seconds between two matches (the board and the screens around it) while
    /// matches are still to play.
    float boardTimeLimit = 600.f;
    /// Plays through the game's own screens (the Start and End pop-ups, the merge board) by taps and drags;
    /// false plays the arena alone with a stand-in for the screens (faster, for balance runs of the arena).
    bool screens = true;
    /// Runs the app's frames and returns its exit code (a window plugs itself in there); empty runs the
    /// frames headless until the matches are over.
    std::function<int(engine::App&)> run;
    /// Runs on every build of the scene: a window adds its camera there.
    std::function<void(const ArenaHeadless&)> addViews;
};

/// The game scene for the bot: bus, central state, driver, arena and the bot, with either the game's screens
/// or the headless stand-in for them. Tests, the benchmark and --autoplay run on it.
struct ArenaHeadless {
    engine::ObjectRef<EventManager> events;
    engine::ObjectRef<Gamification> gamification;
    engine::ObjectRef<Engine> engine;
    engine::ObjectRef<MatchDirector> director;
    engine::ObjectRef<Bot> bot;
    ArenaParts arena;
    /// The whole game scene when built with its screens.
    const GameSceneParts* game = nullptr;
};

class ArenaAutoplay {
  public:
    /// The screen the bot sees between matches, as a log line names it: the topmost watched screen, the End
    /// or the Start pop-up, the merge board, or "the arena" when the run plays without screens.
    static std::string ScreenShown(const ArenaHeadless& h);
    /// Builds the headless game scene; the store and the settings must be current.
    static ArenaHeadless Build(engine::Scene& scene, bool withBot);
    /// Builds the whole game scene with its screens and the bot, which plays them by taps and drags; the
    /// parts are kept in `parts`.
    static ArenaHeadless BuildWithScreens(engine::Scene& scene, GameSceneParts& parts);
    /// Adds the bot, wired to the arena's player, stick, rivals and field; inside a scene batch.
    static Bot& AddBot(engine::Scene& scene, const ArenaParts& arena);
    /// Plays whole matches with the bot and prints one line a match and a total; returns the exit code.
    static int Run(const AutoplayOptions& options, std::ostream& out);
    static std::string MatchLine(int index, const MatchRecord& record);
    /// "balance: ..." over the records: median match length, median first evolution and how many came
    /// within 20 s, how often each rank and each end came up.
    static std::string BalanceLine(const std::vector<MatchRecord>& records, int startLevelReached);
    /// Makes `league` the one played, unlocking it when the league records do not have it yet.
    static void SelectLeague(Gamification& game, int league);
};

/// `grumbo --headless --autoplay`.
int RunAutoplay(const AutoplayOptions& options);

}  // namespace Tavrin
