#pragma once

#include <vector>

#include "game/state/BehaviourDistribution.h"
#include "game/state/CollectibleData.h"
#include "game/state/LeagueData.h"
#include "game/state/ProgressionData.h"

namespace Tavrin {

/// Character levels, collectibles, enemy behaviours and leagues of a settings record.
class Progression {
  public:
    /// Points of a character piece dropped by an eliminated character.
    int characterPiecePoint = 0;
    /// Entry i describes level i + 1; the count is the highest level.
    std::vector<ProgressionData> data;
    std::vector<CollectibleData> collectibleSet;
    std::vector<BehaviourDistribution> behaviourDistribution;
    /// League n uses entry n - 1, clamped to the array.
    std::vector<LeagueData> leagues;

    /// Designers' tool: appends ten harder copies of leagues 36 to 50 to the full table `all`.
    void Expand();
    const std::vector<LeagueData>& all() const { return all_; }

  private:
    std::vector<LeagueData> all_;
};

}  // namespace Tavrin
