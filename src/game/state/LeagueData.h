#pragma once

namespace Tavrin {

/// How one league shapes its matches.
struct LeagueData {
    /// Arena radius at match start; also sets the participant count.
    float areaStartRadius = 0.0f;
    /// Seconds the ring shrinks.
    float matchDuration = 0.0f;
    /// 0-1: the share of enemies that come weaker (Default) or stronger (DifficultMatch).
    float difficulty = 0.0f;
    /// Level spread of weaker and stronger enemies.
    int weakRange = 0;
    int strongerRange = 0;
    /// League matches that count as difficult.
    int difficultMatchCount = 0;
};

}  // namespace Tavrin
