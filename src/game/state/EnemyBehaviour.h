#pragma once

namespace Tavrin {

/// How an enemy is placed when it spawns.
enum class EnemyBehaviour : int { None = 0, PassBy = 1, DirectApproach = 2, Chaser = 3, Runaway = 4 };

}  // namespace Tavrin
