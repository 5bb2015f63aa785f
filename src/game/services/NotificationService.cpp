/*
 * Reads and replaces the current notification service through one engine::ServiceSlot; both
 * methods must name the same template arguments to reach the same slot.
 */
#include "game/services/NotificationService.h"

#include "engine/core/ServiceSlot.h"
#include "game/services/LocalNotificationService.h"

namespace Tavrin {

NotificationService& NotificationService::Current() {
    return engine::ServiceSlot<NotificationService, LocalNotificationService>::Get();
}

void NotificationService::SetCurrent(std::unique_ptr<NotificationService> service) {
    engine::ServiceSlot<NotificationService, LocalNotificationService>::Set(std::move(service));
}

}  // namespace Tavrin
