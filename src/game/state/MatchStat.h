#pragma once

namespace Tavrin {

/// What the user did in the running match; cleared when a match is prepared.
struct MatchStat {
    int collectibleCount = 0;
    int collectiblePoints = 0;
    int bonusCount = 0;
    int upgradeCount = 0;
    int eliminateCount = 0;
    /// Final rank, 1 = winner.
    int ranking = 0;
};

}  // namespace Tavrin
