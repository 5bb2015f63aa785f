#pragma once

namespace Tavrin {

/// The rule set of a settings record: DifficultMatch keeps one record per unlocked league.
enum class Cohort : int { Default = 0, DifficultMatch = 1 };

}  // namespace Tavrin
