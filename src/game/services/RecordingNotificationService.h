#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/services/NotificationService.h"

namespace Tavrin {

/// Test notifications: records every call as a line, answers statuses from its table.
class RecordingNotificationService : public NotificationService {
  public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void SetReceivedCallback(ReceivedCallback callback) override { received = std::move(callback); }
    /// From statuses; Unknown for an id not in it.
    NotificationStatus Status(int id) override;
    void Send(const LocalNotification& notification, int id, const std::string& channel) override;
    void Replace(int id, const LocalNotification& notification, const std::string& channel) override;
    void Cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }

    std::map<int, NotificationStatus> statuses;
    std::vector<std::string> calls;
    std::vector<NotificationChannel> channels;
    /// Every notification sent or replaced, by id.
    std::map<int, LocalNotification> notifications;
    ReceivedCallback received;
};

}  // namespace Tavrin
