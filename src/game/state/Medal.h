#pragma once

namespace Tavrin {

/// The medal of a top-three finish; its value indexes the stored medal counts and the medal tables.
enum class Medal : int { Gold = 0, Silver = 1, Bronze = 2 };

}  // namespace Tavrin
