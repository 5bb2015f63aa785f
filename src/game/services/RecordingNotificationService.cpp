/*
 * Logs notification calls as text lines and keeps their data for a test to inspect. Sending does
 * not touch statuses, so an id stays Unknown until the test sets it.
 */
#include "game/services/RecordingNotificationService.h"

namespace Tavrin {

void RecordingNotificationService::RegisterChannel(const NotificationChannel& channel) {
    channels.push_back(channel);
    calls.push_back("channel " + channel.id);
}

NotificationStatus RecordingNotificationService::Status(int id) {
    const auto it = statuses.find(id);
    return it == statuses.end() ? NotificationStatus::Unknown : it->second;
}

void RecordingNotificationService::Send(const LocalNotification& notification, int id,
                                        const std::string& channel) {
    // A later Send or Replace for the same id overwrites this copy, while calls keeps both lines.
    notifications[id] = notification;
    calls.push_back("send " + std::to_string(id) + " " + channel);
}

void RecordingNotificationService::Replace(int id, const LocalNotification& notification,
                                           const std::string& channel) {
    notifications[id] = notification;
    calls.push_back("replace " + std::to_string(id) + " " + channel);
}

}  // namespace Tavrin
