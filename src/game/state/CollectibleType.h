#pragma once

namespace Tavrin {

/// Kind of small creature; only Chicken is spawned.
enum class CollectibleType : int { None = 0, Chicken = 1 };

}  // namespace Tavrin
