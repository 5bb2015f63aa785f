#include "game/services/NotificationController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/frame/Config.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"

namespace Tavrin {

void NotificationController::Init() {
    // Stored even when already set up, so that the merge board stops asking.
    Config::SetDidRequestNotification(true);
    if (isInited) return;
    isInited = true;

    channel = NotificationChannel{
        .id = kChannelId,
        .name = "Daily Rewards",
        .description = "Generic notifications",
        .importance = 4,
        .canBypassDnd = false,
        .canShowBadge = false,
        .enableLights = false,
        .enableVibration = false,
        .lockScreenVisibility = 0,
    };
    NotificationService& service = NotificationService::Current();
    service.RegisterChannel(channel);
    service.SetReceivedCallback([](int id, const LocalNotification& n, const std::string& channelId) {
        engine::Log::Info("data.Id : ", id);
        engine::Log::Info("data.Notification.Title : ", n.title);
        engine::Log::Info("data.Notification.Text : ", n.text);
        engine::Log::Info("data.Channel : ", channelId);
    });
    ScheduleNotifications();
}

void NotificationController::ScheduleNotifications() {
    if (!Gamification::Instance || notificationTexts.empty()) return;
    NotificationService& service = NotificationService::Current();
    const int days = static_cast<int>(Gamification::Instance->gameSettings().metadata.rewards.size());
    const int64_t now = Utilities::localTime();
    constexpr int64_t kSecondsPerHour = 3600;
    for (int i = 0; i < days; ++i) {
        const int id = notificationID + i;
        const NotificationStatus status = service.Status(id);
        const auto& row = notificationTexts[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(notificationTexts.size())))];
        const LocalNotification notification{
            .title = Texts::Get(row.first),
            .text = Texts::Get(row.second),
            .smallIcon = "icon_small",
            .largeIcon = "icon_large",
            .fireTime = now + (i + 1) * Config::notificationInterval * kSecondsPerHour,
        };
        switch (status) {
            case NotificationStatus::Unknown:
                service.Send(notification, id, kChannelId);
                break;
            case NotificationStatus::Delivered:
                service.Cancel(id);
                service.Send(notification, id, kChannelId);
                break;
            case NotificationStatus::Scheduled:
                service.Replace(id, notification, channel.id);
                break;
            case NotificationStatus::Unavailable:
                break;
        }
    }
}

void NotificationController::Update() {
    if (engine::Time::time < nextCheck_) return;
    nextCheck_ = engine::Time::time + 1.f;
    NotificationService::Current().Update();
}

void NotificationController::RemoveDailyRewardNotification(int index) {
    NotificationService::Current().Cancel(notificationID + index);
}

}  // namespace Tavrin
