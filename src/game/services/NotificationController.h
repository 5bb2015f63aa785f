#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/NotificationService.h"

namespace Tavrin {

/// Reminds the user that a daily reward is waiting: one local notification per calendar day, a day apart,
/// scheduled once per installation; a claimed day's notification is cancelled.
class NotificationController : public engine::Component {
  public:
    static constexpr const char* kChannelId = "dailyRewards";

    /// (title, text) rows of text ids; one is picked at random for each notification. A change of language
    /// rewrites those still to come.
    std::vector<std::pair<std::string, std::string>> notificationTexts{
        {"notification.title", "notification.dailyReward"}};
    /// The first day's id; day index i uses notificationID + i.
    int notificationID = 10000;
    NotificationChannel channel;
    bool isInited = false;

    /// Records the request, then registers the channel and schedules the calendar once per run.
    void Init();
    /// Cancels the notification of day index `index`.
    void RemoveDailyRewardNotification(int index);

    /// Lets the service post what has come due, once a second; after a change of language, tells again what
    /// is still to come.
    void Update() override;

  private:
    struct Scheduled {
        int id = 0;
        size_t row = 0;
        int64_t fireTime = 0;
    };
    void ScheduleNotifications();
    void Retell();
    LocalNotification Reminder(size_t row, int64_t fireTime) const;

    float nextCheck_ = 0.f;
    std::vector<Scheduled> scheduled_;
    uint32_t told_ = 0;
};

}  // namespace Tavrin
