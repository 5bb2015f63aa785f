/*
 * Records each match and, while drivesScreens is set, also moves it along by sending the events a
 * screen would. PrepareForMatch clears the record, ShallStartMatch opens the match, and the first
 * end event fixes its result and time. The record is then closed by LevelEnd, or by
 * ShowMergeManager when other screens do the paying. The flags inMatch_, ended_ and busy_ carry
 * the stage between these calls, so the events must arrive in that order.
 */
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
    // The listener's lambda holds this, so it must be gone before the component is, or the next
    // event would call into a destroyed object.
    EventManager::gameEvent->RemoveListener(this);
}

void MatchDirector::GameEventHandler(GameEventType eventType) {
    Gamification& g = *Gamification::Instance;
    switch (eventType) {
        case GameEventType::PrepareForMatch:
            busy_ = true;
            ended_ = false;
            last = MatchRecord{};
            if (drivesScreens) StartRoutine(Countdown());
            break;
        case GameEventType::ShallStartMatch:
            inMatch_ = true;
            startTime_ = engine::Time::time;
            goldAtStart_ = g.gold();
            gemAtStart_ = g.gem();
            last.startLevel = g.playerStartLevel();
            break;
        case GameEventType::PlayerShallUpgrade:
            // firstEvolution starts at -1, so a negative value means none yet, and later upgrades
            // leave the first time untouched.
            if (last.firstEvolution < 0.f && inMatch_) last.firstEvolution = engine::Time::time - startTime_;
            break;
        case GameEventType::PlayerDidGetEliminated:
        case GameEventType::PlayerDidWin:
        case GameEventType::DeathMatchOver:
            // Only the first end event of a started match counts: a DeathMatchOver after
            // PlayerDidWin changes neither the result nor the time.
            if (ended_ || !inMatch_) break;
            ended_ = true;
            last.end = eventType;
            last.gameTime = engine::Time::time - startTime_;
            last.participants = g.startParticipantsCount;
            if (drivesScreens) StartRoutine(LevelEnd(Gamification::LevelEndDelay(eventType)));
            break;
        case GameEventType::ShowMergeManager:
            // The End pop-up has scored and paid the match: nothing is spent between its start and here.
            if (drivesScreens || !ended_ || !inMatch_) break;
            ReadScore();
            // What the match paid is the balance now less the balance at its start: 150 gold after
            // 120 records 30.
            last.gold = g.gold() - goldAtStart_;
            last.gems = g.gem() - gemAtStart_;
            inMatch_ = false;
            busy_ = false;
            ++finished;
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
    if (!drivesScreens) return;
    Gamification& g = *Gamification::Instance;
    if (!Config::isMatchActive() || !g.deathMatchStarted()) return;
    // Whole seconds, rounded to nearest: with a duration of 60, 59.4 s rounds to 59 and leaves 1,
    // while 59.6 s rounds to 60 and ends the match.
    const float elapsed = std::nearbyint(engine::Time::time - g.deathMatchStartTime);
    const float duration = static_cast<float>(g.gameSettings().deathMatchDuration);
    const float remaining = std::fmax(0.f, std::fmin(duration, duration - elapsed));
    if (remaining > 0.f) return;
    g.EndDeathMatch();
    if (CharacterManager::Instance) CharacterManager::Instance->CalculatePlayerRanking();
    EventManager::Instance->SendEvent(GameEventType::DeathMatchOver);
}

void MatchDirector::ReadScore() {
    const MatchStat& stats = Gamification::Instance->matchStats;
    last.ranking = stats.ranking;
    last.eliminations = stats.eliminateCount;
    last.upgrades = stats.upgradeCount;
    last.collected = stats.collectibleCount;
}

engine::Routine MatchDirector::LevelEnd(float delay) {
    co_await engine::Wait(delay);
    Gamification& g = *Gamification::Instance;
    // Scores are copied before CleanUpMatch goes out, so the record does not depend on what its
    // listeners do to the stats. The counter rises last, once the record is full.
    ReadScore();
    // The pay-out without videos: "no thanks" for the gold, the plain gems.
    const Gamification::MatchPayOut payOut = g.PayOutMatch();
    last.gold = payOut.gold;
    last.gems = payOut.gems;
    EventManager::Instance->SendEvent(GameEventType::CleanUpMatch);
    inMatch_ = false;
    busy_ = false;
    ++finished;
}

}  // namespace Tavrin
