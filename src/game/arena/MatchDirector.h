#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/frame/EventTypes.h"

namespace Tavrin {

/// What one finished match came to.
struct MatchRecord {
    int ranking = 0;
    int participants = 0;
    int eliminations = 0;
    int upgrades = 0;
    int collected = 0;
    /// Seconds from the match start to its end event.
    float gameTime = 0.f;
    /// Seconds from the match start to the user's first evolution, or -1.
    float firstEvolution = -1.f;
    long long gold = 0;
    long long gems = 0;
    /// The start level the match was played at.
    int startLevel = 1;
    GameEventType end = GameEventType::None;
};

/// Plays the screens' part of a match in headless runs: the Start pop-up's countdown before ShallStartMatch,
/// the death-match clock, and the End pop-up's scoring, pay-out without videos and clean-up.
class MatchDirector : public engine::Component {
  public:
    /// Seconds of the Start pop-up's connection countdown.
    float countdown = 3.f;
    /// False when the game's own screens count down, run the death-match clock, score and pay the match:
    /// the director then only keeps the record, which it closes when the merge board opens after the pay-out.
    bool drivesScreens = true;
    MatchRecord last;
    int finished = 0;
    bool inMatch() const { return inMatch_; }
    /// Game seconds of the match under way: so far, or to its end once it has ended; 0 between matches.
    float playedTime() const;
    /// True from PrepareForMatch until the match is cleaned up.
    bool busy() const { return busy_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static const char* EndName(GameEventType end);

  private:
    void GameEventHandler(GameEventType eventType);
    engine::Routine Countdown();
    engine::Routine LevelEnd(float delay);
    void ReadScore();

    bool inMatch_ = false;
    bool busy_ = false;
    bool ended_ = false;
    float startTime_ = 0.f;
    long long goldAtStart_ = 0;
    long long gemAtStart_ = 0;
};

}  // namespace Tavrin
