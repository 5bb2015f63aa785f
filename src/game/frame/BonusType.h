#pragma once

namespace Tavrin {

/// The pick-up in force on a character.
enum class BonusType : int { None = 0, SpeedBooster = 1, Shield = 2 };

const char* BonusTypeName(BonusType type);

}  // namespace Tavrin
