/*
 * Sets up and drives a headless game for the arena tests. SetUp prepares the store, the clocks and
 * the random seed, a test then calls Build, and the other helpers work on the scene made there.
 * Game time passes only through Run, in frames of 1/60 s.
 */
#include "ArenaFixture.h"

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/state/Gamification.h"

namespace Tavrin {

void ArenaTest::SetUp() {
    // Process id and test name keep tests that run side by side out of each other's store.
    folder = std::filesystem::temp_directory_path() /
             ("grumbo-arena-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder / "store.db"));
    auto manual = std::make_unique<engine::ManualClock>(1'700'006'400 + 3600);
    // The slot takes ownership below; this plain pointer lets a test move the clock and is valid
    // until TearDown clears the slot.
    clock = manual.get();
    engine::Clock::SetCurrent(std::move(manual));
    engine::NetworkTime::SetCurrent(std::make_unique<engine::ManualNetworkTime>(0.0));
    Config::Reset();
    engine::Time::Reset();
    // A fixed seed makes spawn places and other random choices the same in each run.
    engine::Random::Seed(5);
}

void ArenaTest::TearDown() {
    // The scene goes first, while the clock and network time its objects may use are still in
    // place.
    scene_.reset();
    Config::Reset();
    engine::NetworkTime::SetCurrent(nullptr);
    engine::Clock::SetCurrent(nullptr);
    std::error_code ignored;
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::filesystem::remove_all(folder, ignored);
}

void ArenaTest::Build(bool withBot) {
    scene_ = std::make_unique<engine::Scene>();
    parts = ArenaAutoplay::Build(*scene_, withBot);
    // Added after the build, so events sent during it are not recorded.
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { gameEvents.push_back(e); });
    Run(1.f / 60.f);
}

Gamification& ArenaTest::game() {
    // Needs Build first, since the reset leaves the instance null.
    return *Gamification::Instance;
}

void ArenaTest::Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 2.1 s is 126 frames, and 1/60 s is 1 rather than a
    // possible 0.
    const int frames = static_cast<int>(seconds * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i) scene_->Tick(1.0 / 60.0);
}

void ArenaTest::StartMatch() {
    EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
    // The extra 0.1 s is six frames of margin past the countdown.
    Run(parts.director->countdown + 0.1f);
    // A failure here leaves only this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(Config::isMatchActive());
}

Enemy& ArenaTest::AddEnemy(int level, int points, const glm::vec3& pos) {
    const size_t before = game().participants.size();
    // Adds a name when there are fewer than two participants, before the enemy is created.
    if (before < 2) game().participants.push_back("Extra");
    Enemy& enemy = CharacterManager::Instance->CreateEnemy(level, points, pos, pos, EnemyBehaviour::None);
    enemy.SetState(CharacterState::Idle);
    enemy.Stop();
    return enemy;
}

engine::Collider& ArenaTest::ModelCollider(Character& c) {
    return *c.capsuleCollider;
}

}  // namespace Tavrin
