#pragma once

#include <optional>

namespace Tavrin {

/// What a card slot (or an arena of the shop) is: locked, open and empty, or holding a card.
enum class SlotState : int { Locked = 0, Empty = 1, Allocated = 2 };

/// The state a formation entry stands for; a reserved entry (-2, a card flying to it) stands for none.
inline std::optional<SlotState> SlotStateOf(int value) {
    if (value == -2) return std::nullopt;
    if (value < 0) return SlotState::Locked;
    return value == 0 ? SlotState::Empty : SlotState::Allocated;
}

}  // namespace Tavrin
