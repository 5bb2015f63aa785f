/*
 * Numbers the currencies; Gem and Card match their AchievementAward values.
 */
#pragma once

namespace Tavrin {

enum class Currency : int { None = 0, Gold = 1, Gem = 2, Card = 3, Ruby = 4 };

}  // namespace Tavrin
