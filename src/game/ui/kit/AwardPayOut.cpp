/*
 * Pays an award through a screen's handler or, without one, straight into the profile, where gem
 * and ruby balances stop at their maximum.
 */
#include "game/ui/kit/AwardPayOut.h"

#include <algorithm>
#include <limits>

#include "game/frame/EventManager.h"
#include "game/state/Gamification.h"

namespace Tavrin {

void AwardPayOut::Credit(const Award& award) {
    Gamification* g = Gamification::Instance;
    if (!g || award.amount <= 0) return;
    switch (award.currency) {
        case Currency::Gold:
            g->AddGold(award.amount);
            break;
        case Currency::Gem:
            // The room left is tested before adding, because signed overflow is undefined: with
            // max - 5 gems stored, an award of 10 gives max.
            g->SetGem(g->gem() > std::numeric_limits<int64_t>::max() - award.amount
                          ? std::numeric_limits<int64_t>::max()
                          : g->gem() + award.amount);
            break;
        case Currency::Ruby:
            g->SetRuby(static_cast<int>(std::min<int64_t>(std::numeric_limits<int>::max(),
                                                          static_cast<int64_t>(g->ruby()) + award.amount)));
            break;
        default:
            break;
    }
}

void AwardPayOut::Pay(const Handler& handler, const Award& award, glm::vec3 from,
                      GameEventType completeEvent) {
    const bool paid = award.currency != Currency::None && award.amount > 0;
    // The handler takes over the completion as well, so completeEvent is not sent here. An empty
    // award skips the handler but still sends it.
    if (paid && handler) return handler(award, from);
    if (paid) Credit(award);
    if (completeEvent != GameEventType::None && EventManager::Instance)
        EventManager::Instance->SendEvent(completeEvent);
}

}  // namespace Tavrin
