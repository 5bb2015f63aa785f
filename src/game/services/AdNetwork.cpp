/*
 * Keeps the current ad network in a ServiceSlot, with LocalAdNetwork as the type used when none
 * was set.
 */
#include "game/services/AdNetwork.h"

#include "engine/core/ServiceSlot.h"
#include "game/services/LocalAdNetwork.h"

namespace Tavrin {

AdNetwork& AdNetwork::Current() {
    return engine::ServiceSlot<AdNetwork, LocalAdNetwork>::Get();
}

void AdNetwork::SetCurrent(std::unique_ptr<AdNetwork> network) {
    engine::ServiceSlot<AdNetwork, LocalAdNetwork>::Set(std::move(network));
}

}  // namespace Tavrin
