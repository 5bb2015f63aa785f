#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/state/MatchStat.h"

namespace Tavrin {

/// The state of the running match, not stored: the user's level and place, the participants, the clocks of
/// the match and of its death match, and the ring. Part of the central game state, which prepares and clears
/// it; the arena moves it on through these operations.
struct RunningMatch {
    int playerLevel = 1;
    MatchStat matchStats;
    std::vector<std::string> participants;
    std::vector<std::string> fakeParticipants;
    int startParticipantsCount = 0;
    /// Engine time of the match start; 0 while no match is active.
    float matchStartTime = 0.0f;
    /// 0 until the death match starts.
    float deathMatchStartTime = 0.0f;
    float arenaSqrRadius = 0.0f;
    float battleRoyaleCheckSqrRadius = 0.0f;
    glm::vec3 playerPos{0.0f};

    bool deathMatchStarted() const { return deathMatchStartTime > 0.0f; }
    /// The death match is over: its clock stops.
    void EndDeathMatch() { deathMatchStartTime = 0.0f; }
    /// Where the user's character stands now; the minimap and the spawns read it.
    void MovePlayer(const glm::vec3& position) { playerPos = position; }
    /// The user picked up a bonus.
    void CountPlayerBonus() { matchStats.bonusCount += 1; }
    /// The user eliminated a character.
    void CountPlayerElimination() { matchStats.eliminateCount += 1; }
    /// The user's place in the match, 1 = winner.
    void RankPlayer(int rank) { matchStats.ranking = rank; }
};

}  // namespace Tavrin
