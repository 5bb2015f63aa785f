#pragma once

#include <array>
#include <cstdint>

namespace Tavrin {

/// One unlocked league: its enemies' base level, the user's start level when it opened, its match count,
/// the best rank reached (0 = none yet) and the earning cap frozen when it was completed (0 until then).
struct LeaguePlayerData {
    int id = 1;
    std::array<int, 4> data{};
    int64_t maxEarning = 0;

    int difficultyLevel() const { return data[0]; }
    int playerStartLevel() const { return data[1]; }
    int matchCount() const { return data[2]; }
    int minRank() const { return data[3]; }
    void SetMatchCount(int value) { data[2] = value; }
    void SetMinRank(int value) { data[3] = value; }
};

}  // namespace Tavrin
