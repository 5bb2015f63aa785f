/*
 * Keeps the current analytics service in a ServiceSlot, with LocalAnalyticsService as the type
 * used when none was set.
 */
#include "game/services/AnalyticsService.h"

#include "engine/core/ServiceSlot.h"
#include "game/services/LocalAnalyticsService.h"

namespace Tavrin {

AnalyticsService& AnalyticsService::Current() {
    return engine::ServiceSlot<AnalyticsService, LocalAnalyticsService>::Get();
}

void AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) {
    engine::ServiceSlot<AnalyticsService, LocalAnalyticsService>::Set(std::move(service));
}

}  // namespace Tavrin
