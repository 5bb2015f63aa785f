// The largest league's arena under the bot: game seconds per second of the thread's CPU time, the frame split
// into physics and game logic, the cost as the field fills, and the allocations of steady play.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "CountingNew.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/GridCell.h"
#include "game/arena/GridCellDetector.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/scene/ArenaAutoplay.h"
#include "game/scene/Bot.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"
#include "game/state/SettingsLibrary.h"

namespace Tavrin {
namespace {

/// The benchmark thread's own CPU time: what other work on a shared machine does is not counted.
struct Clock {
    using time_point = std::chrono::duration<double>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec));
    }
};

/// A match in the largest league with the field filled to `fillPercent` and the enemies at their maximum,
/// the user shielded so that it lasts.
struct BigArena {
    std::unique_ptr<engine::Scene> scene;
    ArenaHeadless parts;
    double physicsSeconds = 0.0;
    Clock::time_point stepStart;

    /// A field filled to fillPercent of its count, or, with crowd, with that many creatures scattered evenly
    /// over the usable disc (more than the cells' spawn points hold); the seed picks the match. A wide
    /// arena's ring is twice as wide, its field four times the area.
    explicit BigArena(int fillPercent, int crowd = 0, unsigned seed = 3, bool wide = false) {
        namespace fs = std::filesystem;
        const fs::path folder =
            fs::temp_directory_path() / ("grumbo-bench-arena-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder / "store.db"));
        engine::NetworkTime::SetCurrent(std::make_unique<engine::ManualNetworkTime>(0.0));
        engine::Log::SetVerbose(false);
        Config::Reset();
        engine::Time::Reset();
        engine::Random::Seed(seed);
        UseSettings(wide);
        scene = std::make_unique<engine::Scene>();
        // Hooks on both sides of the physics world's own step hook time the simulation.
        scene->AddStepHook([this](float) { stepStart = Clock::now(); });
        parts = ArenaAutoplay::Build(*scene, true);
        scene->AddStepHook([this](float) { physicsSeconds += (Clock::now() - stepStart).count(); });
        Gamification& g = *parts.gamification;
        const auto& leagues = g.gameSettings().progression.leagues;
        const auto widest = std::max_element(
            leagues.begin(), leagues.end(),
            [](const auto& a, const auto& b) { return a.areaStartRadius < b.areaStartRadius; });
        const int league = static_cast<int>(widest - leagues.begin()) + 1;
        ArenaAutoplay::SelectLeague(g, league);
        parts.bot->matchesLeft = 1;
        CollectibleManager& field = *parts.arena.collectibleManager;
        Run(4.5f);
        // Refill the field to the share asked for.
        field.PrepareForRestart();
        if (crowd > 0) {
            const float usable = field.usableRadius();
            for (int i = 0; i < crowd; ++i) {
                const float r = usable * std::sqrt(engine::Random::Range(0.f, 1.f));
                const float a = engine::Random::Range(0.f, 6.2831853f);
                field.SpawnCollectible(glm::vec3(r * std::cos(a), 0.5f, r * std::sin(a)));
            }
        } else {
            field.SpawnCollectibles(field.count * fillPercent / 100);
        }
        TopUpEnemies();
    }

    /// Today's settings records, or with the widest league's ring twice as wide.
    static void UseSettings(bool wide) {
        SettingsLibrary library = SettingsLibrary::Load(SettingsLibrary::DefaultFolder());
        if (wide) {
            for (GameSettings& record : library.gameSettingsLib) {
                float widest = 0.f;
                for (const auto& league : record.progression.leagues)
                    widest = std::max(widest, league.areaStartRadius);
                for (auto& league : record.progression.leagues)
                    if (league.areaStartRadius == widest) league.areaStartRadius *= 2.f;
                record.areaMaxStartRadius *= 2.f;
            }
            library.gamification.maxRadius *= 2.f;
        }
        SettingsLibrary::SetCurrent(std::move(library));
    }

    /// Enemies culled or eliminated are replaced from the pool, so the field holds the most there may be.
    void TopUpEnemies() {
        Gamification& g = *parts.gamification;
        CharacterManager& manager = *CharacterManager::Instance;
        if (g.participants.size() < 20) g.participants.resize(60, "Rival");
        g.fakeParticipants.clear();
        const int most = g.gameSettings().maxConcurrentEnemies;
        while (static_cast<int>(manager.enemies.size()) < most) {
            const float a = 0.7f * static_cast<float>(placed++);
            manager.CreateEnemy(1 + placed % 4, 0, glm::vec3(std::sin(a) * 20.f, 0.5f, std::cos(a) * 20.f),
                                glm::vec3(0.f), EnemyBehaviour::PassBy);
        }
    }
    int placed = 0;

    void KeepUp() {
        // The user and every enemy stay in play, so the scene keeps its size.
        Player& user = *parts.arena.player;
        user.SetActiveBonus(BonusType::Shield);
        user.bonusStartTime = engine::Time::time;
        user.bonusDuration = 1000.f;
        CharacterManager& manager = *CharacterManager::Instance;
        TopUpEnemies();
        for (Enemy* e : manager.enemies) {
            e->SetActiveBonus(BonusType::Shield);
            e->bonusStartTime = engine::Time::time;
            e->bonusDuration = 1000.f;
        }
        // The ring holds at full size and the death match never comes.
        parts.arena.battleRoyale->shrinkStartTime = engine::Time::time;
        parts.gamification->deathMatchStartTime = 0.f;
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) scene->Tick(1.0 / 60.0);
    }
};

// Plays the benchmark's frames over a few seeded matches, a share each after two settling seconds, and
// reports the frame, its physics and what is left on the field. One match alone says more about where its bot
// happened to run than about the frame: a small change elsewhere sends it another way.
enum class Field { Lit, Dark, Wide };

void MeasureFrames(benchmark::State& state, int fillPercent, int crowd, Field field = Field::Lit) {
    constexpr unsigned kMatches = 8;
    const auto share = static_cast<int>(state.max_iterations / kMatches);
    std::unique_ptr<BigArena> arena;
    unsigned seed = 0;
    int frames = 0;
    double spent = 0.0, physics = 0.0, collectibles = 0.0, enemies = 0.0, ring = 0.0;
    auto finish = [&] {
        physics += arena->physicsSeconds;
        ring += arena->parts.gamification->arenaRadius();
        collectibles += arena->parts.arena.collectibleManager->remainingCount();
        enemies += static_cast<double>(CharacterManager::Instance->enemies.size());
        arena.reset();
    };
    for (auto _ : state) {
        if (frames % share == 0 && seed < kMatches) {
            state.PauseTiming();
            if (arena) finish();
            arena = std::make_unique<BigArena>(fillPercent, crowd, 3 + seed++, field == Field::Wide);
            if (field == Field::Dark) {
                // The surroundings box stops switching cells, and every cell is off.
                arena->parts.arena.detector->SetIsEnabled(false);
                for (GridCell* cell : arena->parts.arena.collectibleManager->cells)
                    cell->SetCellActive(false);
            }
            arena->KeepUp();
            arena->Run(2.f);
            arena->physicsSeconds = 0.0;
            state.ResumeTiming();
        }
        arena->KeepUp();
        const auto start = Clock::now();
        arena->scene->Tick(1.0 / 60.0);
        spent += (Clock::now() - start).count();
        ++frames;
    }
    finish();
    state.counters["frame_ms"] = 1000.0 * spent / frames;
    state.counters["physics_ms"] = 1000.0 * physics / frames;
    state.counters["logic_ms"] = 1000.0 * (spent - physics) / frames;
    state.counters["game_s_per_cpu_s"] = frames / 60.0 / spent;
    state.counters["collectibles"] = collectibles / seed;
    state.counters["enemies"] = enemies / seed;
    state.counters["ring"] = ring / seed;
}

void BM_ArenaFrame(benchmark::State& state) {
    MeasureFrames(state, static_cast<int>(state.range(0)), 0);
}
// 30 game seconds a size: long enough to average, short enough that the user has not eaten the field.
BENCHMARK(BM_ArenaFrame)->Arg(25)->Arg(50)->Arg(100)->Iterations(1800)->Unit(benchmark::kMillisecond);

// The cost of a crowded field. The creatures in the cells around the user live (they flee, run into rocks,
// are eaten): four times the creatures on one field puts about four times as many there.
void BM_ArenaCrowd(benchmark::State& state) {
    MeasureFrames(state, 0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ArenaCrowd)->Arg(400)->Arg(1600)->Iterations(1800)->Unit(benchmark::kMillisecond);

// The same crowds with every cell switched off: what the creatures away from the user cost, nothing but their
// memory.
void BM_ArenaCrowdDark(benchmark::State& state) {
    MeasureFrames(state, 0, static_cast<int>(state.range(0)), Field::Dark);
}
BENCHMARK(BM_ArenaCrowdDark)->Arg(1)->Arg(400)->Arg(1600)->Iterations(1800)->Unit(benchmark::kMillisecond);

// 1600 creatures on a field four times the area (the ring twice as wide), as dense as 400 on the widest
// league's own field.
void BM_ArenaCrowdWide(benchmark::State& state) {
    MeasureFrames(state, 0, static_cast<int>(state.range(0)), Field::Wide);
}
BENCHMARK(BM_ArenaCrowdWide)->Arg(1600)->Iterations(1800)->Unit(benchmark::kMillisecond);

void BM_ArenaSteadyAllocations(benchmark::State& state) {
    BigArena arena(100);
    arena.KeepUp();
    arena.Run(30.f);  // the pools of bodies and effects have grown to what the field needs by now
    long total = 0;
    int frames = 0;
    int framesAllocating = 0;
    for (auto _ : state) {
        arena.KeepUp();
        const long before = counting_new::allocations.load();
        arena.scene->Tick(1.0 / 60.0);
        const long made = counting_new::allocations.load() - before;
        total += made;
        framesAllocating += made > 0 ? 1 : 0;
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(total) / frames;
    // What is left comes with a pool growing once more (an effect or a body more than ever before at once).
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating) / frames;
}
BENCHMARK(BM_ArenaSteadyAllocations)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tavrin

BENCHMARK_MAIN();
