#include "game/services/AdNetwork.h"

#include "game/services/LocalAdNetwork.h"

namespace Tavrin {
namespace {
std::unique_ptr<AdNetwork>& CurrentNetwork() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}
}  // namespace

AdNetwork& AdNetwork::Current() {
    if (!CurrentNetwork()) CurrentNetwork() = std::make_unique<LocalAdNetwork>();
    return *CurrentNetwork();
}

void AdNetwork::SetCurrent(std::unique_ptr<AdNetwork> network) {
    CurrentNetwork() = std::move(network);
}

}  // namespace Tavrin
