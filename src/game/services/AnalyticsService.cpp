#include "game/services/AnalyticsService.h"

#include "game/services/LocalAnalyticsService.h"

namespace Tavrin {
namespace {
std::unique_ptr<AnalyticsService>& CurrentService() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}
}  // namespace

AnalyticsService& AnalyticsService::Current() {
    if (!CurrentService()) CurrentService() = std::make_unique<LocalAnalyticsService>();
    return *CurrentService();
}

void AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) {
    CurrentService() = std::move(service);
}

}  // namespace Tavrin
