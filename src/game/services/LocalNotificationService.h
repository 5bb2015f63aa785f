#pragma once

#include <map>
#include <string>

#include "game/services/NotificationService.h"

namespace Tavrin {

/// The desktop's notifications: kept for the run and written to the debug log as they are scheduled,
/// replaced and cancelled. One whose time has come on the device clock reads as delivered.
class LocalNotificationService : public NotificationService {
  public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void SetReceivedCallback(ReceivedCallback callback) override { callback_ = std::move(callback); }
    NotificationStatus Status(int id) override;
    void Send(const LocalNotification& notification, int id, const std::string& channel) override;
    void Replace(int id, const LocalNotification& notification, const std::string& channel) override;
    void Cancel(int id) override;

  private:
    struct Entry {
        LocalNotification notification;
        std::string channel;
    };

    std::map<int, Entry> scheduled_;
    ReceivedCallback callback_;
};

}  // namespace Tavrin
