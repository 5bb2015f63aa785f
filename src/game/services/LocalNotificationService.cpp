#include "game/services/LocalNotificationService.h"

#include "engine/core/Log.h"
#include "game/frame/Utilities.h"

namespace Tavrin {

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    engine::Log::Info("notifications: channel ", channel.id, " (", channel.name, ")");
}

NotificationStatus LocalNotificationService::Status(int id) {
    const auto it = scheduled_.find(id);
    if (it == scheduled_.end()) return NotificationStatus::Unknown;
    return it->second.notification.fireTime <= Utilities::localTime() ? NotificationStatus::Delivered
                                                                      : NotificationStatus::Scheduled;
}

void LocalNotificationService::Send(const LocalNotification& notification, int id,
                                    const std::string& channel) {
    scheduled_[id] = Entry{notification, channel};
    engine::Log::Info("notifications: ", id, " on ", channel, " at ",
                      Utilities::SecondsToDate(static_cast<int>(notification.fireTime)), ": ",
                      notification.title, " ", notification.text);
}

void LocalNotificationService::Replace(int id, const LocalNotification& notification,
                                       const std::string& channel) {
    engine::Log::Info("notifications: replacing ", id);
    Send(notification, id, channel);
}

void LocalNotificationService::Cancel(int id) {
    if (scheduled_.erase(id) > 0) engine::Log::Info("notifications: cancelled ", id);
}

}  // namespace Tavrin
