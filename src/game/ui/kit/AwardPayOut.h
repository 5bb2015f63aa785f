#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "game/frame/EventTypes.h"
#include "game/meta/Award.h"

namespace Tavrin {

/// How a screen pays out what a claim left: the earning collectors fly the icons and credit the amount;
/// `Credit` is the plain credit used when no collector is wired (a rules test, a headless tool).
struct AwardPayOut {
    using Handler = std::function<void(const Award& award, glm::vec3 from)>;

    /// Credits gold (plain units), gems and rubies to the profile; cards are already in the deck.
    static void Credit(const Award& award);
    /// The handler (a collector, which raises its own completion event when its icons have landed), or the
    /// plain credit followed at once by completeEvent when it is unset.
    static void Pay(const Handler& handler, const Award& award, glm::vec3 from,
                    GameEventType completeEvent = GameEventType::None);
};

}  // namespace Tavrin
