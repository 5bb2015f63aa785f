#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/platform/ManualClock.h"
#include "game/frame/EventManager.h"
#include "game/scene/ArenaAutoplay.h"

namespace Tavrin {

class Enemy;

/// The real headless game scene on a temporary store and a set clock, with no renderer and no bot.
class ArenaTest : public FreshStart {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the scene and runs its first frame.
    void Build(bool withBot = false);
    /// Runs frames of 1/60 s for this many seconds of game time.
    void Run(float seconds);
    /// PrepareForMatch, then frames until the countdown has started the match.
    void StartMatch();
    /// An enemy of this level and these points standing at pos, idle.
    Enemy& AddEnemy(int level, int points, const glm::vec3& pos);
    /// The solid collider of a character's level model.
    engine::Collider& ModelCollider(Character& c);

    engine::Scene& scene() { return *scene_; }
    Gamification& game();
    Player& player() { return *parts.arena.player; }

    std::unique_ptr<engine::Scene> scene_;
    ArenaHeadless parts;
    engine::ManualClock* clock = nullptr;
    std::vector<GameEventType> gameEvents;
    std::filesystem::path folder;
};

}  // namespace Tavrin
