#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tavrin {

/// What the device knows of a notification id.
enum class NotificationStatus : int { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

/// A channel notifications are posted on. Importance on the device's scale: None 0, Low 2, Default 3, High 4.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    /// Private 0.
    int lockScreenVisibility = 0;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// Local seconds since 1970 when it shows.
    int64_t fireTime = 0;
};

/// The device's local notifications: channels, and notifications by id that fire once at a local time.
class NotificationService {
  public:
    using ReceivedCallback =
        std::function<void(int id, const LocalNotification& notification, const std::string& channel)>;

    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Called for a notification that fires while the game runs.
    virtual void SetReceivedCallback(ReceivedCallback callback) = 0;
    virtual NotificationStatus Status(int id) = 0;
    virtual void Send(const LocalNotification& notification, int id, const std::string& channel) = 0;
    virtual void Replace(int id, const LocalNotification& notification, const std::string& channel) = 0;
    virtual void Cancel(int id) = 0;
    /// Posts what has come due; the game calls it now and then while it runs.
    virtual void Update() {}

    /// The service the game uses; the desktop one unless another was set.
    static NotificationService& Current();
    /// Replaces the current service; nullptr restores the desktop one.
    static void SetCurrent(std::unique_ptr<NotificationService> service);
};

}  // namespace Tavrin
