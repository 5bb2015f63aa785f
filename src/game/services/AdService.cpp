/*
 * Holds the current ad service in a function-local static; Current creates a LocalAdService
 * whenever the slot is empty, including after SetCurrent was given null.
 */
#include "game/services/AdService.h"

#include "game/services/LocalAdService.h"

namespace Tavrin {
namespace {
std::unique_ptr<AdService>& CurrentService() {
    static std::unique_ptr<AdService> service;
    return service;
}
}  // namespace

AdService& AdService::Current() {
    if (!CurrentService()) CurrentService() = std::make_unique<LocalAdService>();
    return *CurrentService();
}

void AdService::SetCurrent(std::unique_ptr<AdService> service) {
    // The previous service is destroyed here, so a reference obtained from Current must not be
    // kept across this call.
    CurrentService() = std::move(service);
}

}  // namespace Tavrin
