#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/services/NotificationService.h"

namespace Tavrin {

/// The desktop's notifications. The schedule outlives the run: it is kept in a file of the data folder
/// (written whole and renamed into place, so a kill leaves the old or the new one). One whose time has come
/// on the device clock reads as delivered; while the game runs it is posted once, to the received callback,
/// to the desktop's notification daemon where there is one, and to the in-game toast.
class LocalNotificationService : public NotificationService {
  public:
    /// The schedule's file in the data folder.
    static constexpr const char* kFileName = "notifications.json";

    /// An empty path keeps the schedule for this run only. A file that cannot be read is logged and the
    /// schedule starts empty.
    explicit LocalNotificationService(const std::filesystem::path& file = {});

    void RegisterChannel(const NotificationChannel& channel) override;
    void SetReceivedCallback(ReceivedCallback callback) override { callback_ = std::move(callback); }
    NotificationStatus Status(int id) override;
    void Send(const LocalNotification& notification, int id, const std::string& channel) override;
    void Replace(int id, const LocalNotification& notification, const std::string& channel) override;
    void Cancel(int id) override;
    void Update() override;

    /// How many notifications were posted in this run, and the newest one: what the toast shows.
    int postedCount() const { return postedCount_; }
    const LocalNotification& lastPosted() const { return lastPosted_; }
    /// The ids on the schedule, delivered ones included.
    std::map<int, int64_t> FireTimes() const;

  private:
    struct Entry {
        LocalNotification notification;
        std::string channel;
        /// Posted already: a notification shows once.
        bool posted = false;
    };

    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::map<int, Entry> scheduled_;
    ReceivedCallback callback_;
    int postedCount_ = 0;
    LocalNotification lastPosted_;
};

}  // namespace Tavrin
