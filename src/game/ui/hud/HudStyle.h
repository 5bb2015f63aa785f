#pragma once

#include <glm/vec4.hpp>

namespace Tavrin {

/// The dark ring drawn around every text that lies over the arena, so it reads on pale ground and on water.
inline constexpr glm::vec4 kArenaTextOutline{0.06f, 0.08f, 0.14f, 0.92f};

}  // namespace Tavrin
