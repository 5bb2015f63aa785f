#pragma once

namespace Tavrin {

/// Life and animation state of a character; collectibles use it too. Member names double as animation states.
enum class CharacterState : int { Idle = 0, Run = 1, Die = 2, Victory = 3 };

/// Who controls a character.
enum class CharacterSide : int { None = 0, Player = 1, Enemy = 2 };

/// How a character left the match.
enum class EliminationType : int { None = 0, Defeat = 1, BattleRoyale = 2 };

const char* CharacterStateName(CharacterState state);

}  // namespace Tavrin
