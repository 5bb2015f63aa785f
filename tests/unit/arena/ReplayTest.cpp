#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>

#include "ArenaFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/state/Gamification.h"
#include "game/ui/hud/FloatingJoystick.h"

namespace Tavrin {
namespace {

class Hash {
  public:
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xFF;
            h_ *= 1099511628211ull;
        }
    }
    void Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 1469598103934665603ull;
};

class ReplayTest : public ArenaTest {
  protected:
    /// A scripted match: the thumb draws a slow figure on the stick for 60 s, lifting now and then.
    uint64_t PlayScripted() {
        engine::Time::Reset();
        engine::Random::Seed(11);
        Build();
        StartMatch();
        FloatingJoystick& stick = *parts.arena.joystick;
        const glm::vec2 thumb(540.f, 1500.f);
        for (int step = 0; step < 120 && Config::isMatchActive(); ++step) {
            if (step % 17 == 16) {
                stick.OnPointerUp();
            } else {
                if (!stick.isVisible()) stick.OnPointerDown(thumb);
                const float a = 0.35f * static_cast<float>(step);
                stick.OnDrag(thumb + 150.f * glm::vec2(std::sin(a), std::cos(0.7f * a)));
            }
            Run(0.5f);
        }
        Hash h;
        Gamification& g = game();
        h.Add(player().transform().position());
        h.Add(static_cast<uint64_t>(player().level()));
        h.Add(static_cast<uint64_t>(g.currentCollection()));
        const MatchStat& s = g.matchStats;
        for (int v : {s.collectibleCount, s.collectiblePoints, s.bonusCount, s.upgradeCount, s.eliminateCount,
                      s.ranking})
            h.Add(static_cast<uint64_t>(v));
        h.Add(g.arenaRadius());
        h.Add(static_cast<uint64_t>(parts.arena.collectibleManager->remainingCount()));
        for (const Enemy* e : CharacterManager::Instance->enemies) {
            h.Add(e->transform().position());
            h.Add(static_cast<uint64_t>(e->level() * 1000 + e->collectedCount()));
        }
        h.Add(static_cast<uint64_t>(engine::Time::frameCount));
        return h.value();
    }
};

// The state the scripted match ends in. A change that is meant to change how a match plays (rules, settings,
// physics) changes it too: check that the match still plays as intended (the arena and bot tests), then take
// the new value from this test's failure message and put it here, saying in the commit why it moved.
constexpr uint64_t kScriptedMatchHash = 0xf7943fe256c43afaull;

TEST_F(ReplayTest, AScriptedMatchEndsInTheSameStateEveryRun) {
    const uint64_t first = PlayScripted();
    const int spawned = CharacterManager::Instance->spawnedCount;
    TearDown();
    SetUp();
    const uint64_t second = PlayScripted();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, kScriptedMatchHash) << std::hex << std::showbase << "the match now ends as " << first;
    EXPECT_GT(spawned, 0);
}

}  // namespace
}  // namespace Tavrin
