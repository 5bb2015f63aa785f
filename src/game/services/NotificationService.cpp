#include "game/services/NotificationService.h"

#include "game/services/LocalNotificationService.h"

namespace Tavrin {
namespace {
std::unique_ptr<NotificationService>& CurrentService() {
    static std::unique_ptr<NotificationService> service;
    return service;
}
}  // namespace

NotificationService& NotificationService::Current() {
    if (!CurrentService()) CurrentService() = std::make_unique<LocalNotificationService>();
    return *CurrentService();
}

void NotificationService::SetCurrent(std::unique_ptr<NotificationService> service) {
    CurrentService() = std::move(service);
}

}  // namespace Tavrin
