#pragma once

#include <glm/vec4.hpp>

#include "game/frame/EventTypes.h"

namespace Tavrin {

/// The banner's colours for one alert colour.
struct MatchAlertColorTheme {
    MatchAlertColor color = MatchAlertColor::None;
    glm::vec4 backColor{0.f};
    glm::vec4 frontColor{0.f};
};

}  // namespace Tavrin
