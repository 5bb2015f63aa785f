#include "game/arena/MatchDirector.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/arena/CharacterManager.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/state/Gamification.h"

namespace Tavrin {

const char* MatchDirector::EndName(GameEventType end) {
    switch (end) {
        case GameEventType::PlayerDidGetEliminated:
            return "ELIMINATED";
        case GameEventType::PlayerDidWin:
            return "WON";
        case GameEventType::DeathMatchOver:
            return "DEATHMATCH";
        default:
            return "NONE";
    }
}

void MatchDirector::Start() {
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { GameEventHandler(e); });
}

void MatchDirector::OnDestroy() {
    EventManager::gameEvent->RemoveListener(this);
}

void MatchDirector::GameEventHandler(GameEventType eventType) {
    Gamification& g = *Gamification::Instance;
    switch (eventType) {
        case GameEventType::PrepareForMatch:
            busy_ = true;
            ended_ = false;
            last = MatchRecord{};
            StartRoutine(Countdown());
            break;
        case GameEventType::ShallStartMatch:
            inMatch_ = true;
            startTime_ = engine::Time::time;
            break;
        case GameEventType::PlayerShallUpgrade:
            if (last.firstEvolution < 0.f && inMatch_) last.firstEvolution = engine::Time::time - startTime_;
            break;
        case GameEventType::PlayerDidGetEliminated:
        case GameEventType::PlayerDidWin:
        case GameEventType::DeathMatchOver:
            if (ended_ || !inMatch_) break;
            ended_ = true;
            last.end = eventType;
            last.gameTime = engine::Time::time - startTime_;
            last.participants = g.startParticipantsCount;
            StartRoutine(LevelEnd(Gamification::LevelEndDelay(eventType)));
            break;
        default:
            break;
    }
}

float MatchDirector::playedTime() const {
    if (!inMatch_) return 0.f;
    return ended_ ? last.gameTime : engine::Time::time - startTime_;
}

engine::Routine MatchDirector::Countdown() {
    co_await engine::Wait(countdown);
    EventManager::Instance->SendEvent(GameEventType::ShallStartMatch);
}

void MatchDirector::Update() {
    // The death-match clock of the HUD.
    Gamification& g = *Gamification::Instance;
    if (!Config::isMatchActive() || !g.deathMatchStarted()) return;
    const float elapsed = std::nearbyint(engine::Time::time - g.deathMatchStartTime);
    const float duration = static_cast<float>(g.gameSettings().deathMatchDuration);
    const float remaining = std::fmax(0.f, std::fmin(duration, duration - elapsed));
    if (remaining > 0.f) return;
    g.deathMatchStartTime = 0.f;
    if (CharacterManager::Instance) CharacterManager::Instance->CalculatePlayerRanking();
    EventManager::Instance->SendEvent(GameEventType::DeathMatchOver);
}

engine::Routine MatchDirector::LevelEnd(float delay) {
    co_await engine::Wait(delay);
    Gamification& g = *Gamification::Instance;
    last.ranking = g.matchStats.ranking;
    last.eliminations = g.matchStats.eliminateCount;
    last.upgrades = g.matchStats.upgradeCount;
    last.collected = g.matchStats.collectibleCount;
    // The pay-out without videos: "no thanks" for the gold, the plain gems.
    const Gamification::MatchPayOut payOut = g.PayOutMatch();
    last.gold = payOut.gold;
    last.gems = payOut.gems;
    last.startLevel = g.playerStartLevel();
    EventManager::Instance->SendEvent(GameEventType::CleanUpMatch);
    inMatch_ = false;
    busy_ = false;
    ++finished;
}

}  // namespace Tavrin
