/*
 * Takes the driver through a match in answer to game events. MatchEventHandler sorts them:
 * preparing and cleaning up go to the collectible and character managers, while a start and the
 * three kinds of ending go to StartMatch and EndMatch. StartMatch stamps the time and raises the
 * match counts before it tells the interface and analytics, so both see the new numbers. EndMatch
 * marks the player as not alive before the state and the characters wind down.
 */
#include <string>

#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/meta/RuleMath.h"
#include "game/scene/Engine.h"
#include "game/services/AnalyticsService.h"
#include "game/state/Gamification.h"

namespace Tavrin {

void Engine::MatchEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::PrepareForMatch:
            if (collectibleManager) collectibleManager->StartRoutine(collectibleManager->PrepareForMatch());
            if (showLevelStart) showLevelStart();
            break;
        case GameEventType::ShallStartMatch:
            StartMatch();
            break;
        case GameEventType::PlayerDidGetEliminated:
        case GameEventType::PlayerDidWin:
        case GameEventType::DeathMatchOver:
            EndMatch(eventType);
            break;
        case GameEventType::CleanUpMatch:
            if (collectibleManager) collectibleManager->PrepareForRestart();
            if (CharacterManager::Instance) CharacterManager::Instance->PrepareForRestart();
            break;
        case GameEventType::BonusWasCollected:
            if (collectibleManager) collectibleManager->BonusWasCollected();
            break;
        default:
            break;
    }
}

void Engine::StartMatch() {
    Gamification& g = *Gamification::Instance;
    g.matchStartTime = engine::Time::time;
    // Both counts are committed together, before the refresh event and the analytics calls below
    // read them: a count of 6 is reported as 7.
    engine::KeyValueStore::Transaction counting;
    g.SetMatchCount(RuleMath::SaturatingAddInt(g.matchCount(), 1));
    g.SetLeagueMatchCount(RuleMath::SaturatingAddInt(g.leagueMatchCount(), 1));
    counting.Commit();
    EventManager::Instance->SendEvent(UIRefreshType::All);
    AnalyticsService& analytics = AnalyticsService::Current();
    analytics.GameplayStarted();
    analytics.LevelStarted(ThreeDigits(g.matchCount()));
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::MatchActions, "Start", "Match", g.matchCount());
}

void Engine::EndMatch(GameEventType reason) {
    // Cleared after a win too, since the three endings share this path; the calls that follow
    // already find it false.
    Config::isPlayerAlive = false;
    StartRoutine(Gamification::Instance->PrepareEndingMatch());
    if (CharacterManager::Instance) CharacterManager::Instance->PrepareEndingMatch(reason);
    // Without a player the count is sent as 0, so the event is not skipped.
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::MatchActions, "UpgradeCount", "Count",
                                               player ? player->upgradeCount() : 0);
    AnalyticsService::Current().LevelCompleted();
}

}  // namespace Tavrin
