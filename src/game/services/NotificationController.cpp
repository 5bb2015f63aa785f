/*
 * Schedules one reminder per daily reward through the current NotificationService and keeps the
 * wording in the chosen language. Init comes first: it registers the channel, sets the callback
 * and fills scheduled_, which remembers the text row and time behind each id. Update then drives
 * the service and, when the text generation differs from told_, has Retell rebuild the wording
 * from those records without moving the times.
 */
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
        .name = Texts::Get("notification.channel"),
        .description = Texts::Get("notification.channelDescription"),
        .importance = 4,
        .canBypassDnd = false,
        .canShowBadge = false,
        .enableLights = false,
        .enableVibration = false,
        .lockScreenVisibility = 0,
    };
    NotificationService& service = NotificationService::Current();
    service.RegisterChannel(channel);
    // Captures nothing, so the service may keep it longer than this controller lives.
    service.SetReceivedCallback([](int id, const LocalNotification& n, const std::string& channelId) {
        engine::Log::Info("data.Id : ", id);
        engine::Log::Info("data.Notification.Title : ", n.title);
        engine::Log::Info("data.Notification.Text : ", n.text);
        engine::Log::Info("data.Channel : ", channelId);
    });
    ScheduleNotifications();
}

LocalNotification NotificationController::Reminder(size_t row, int64_t fireTime) const {
    return {
        .title = Texts::Get(notificationTexts[row].first),
        .text = Texts::Get(notificationTexts[row].second),
        .smallIcon = "icon_small",
        .largeIcon = "icon_large",
        .fireTime = fireTime,
    };
}

void NotificationController::ScheduleNotifications() {
    if (!Gamification::Instance || notificationTexts.empty()) return;
    NotificationService& service = NotificationService::Current();
    const int days = static_cast<int>(Gamification::Instance->gameSettings().metadata.rewards.size());
    const int64_t now = Utilities::localTime();
    constexpr int64_t kSecondsPerHour = 3600;
    scheduled_.clear();
    told_ = Texts::generation();
    for (int i = 0; i < days; ++i) {
        const int id = notificationID + i;
        const NotificationStatus status = service.Status(id);
        const auto row =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(notificationTexts.size())));
        // The i + 1 puts the first reminder one interval ahead instead of at once: were the
        // interval 24 hours, i = 0 would give now + 86400 and i = 2 now + 259200. An id left from
        // an earlier run is replaced or sent again below, so its time is counted afresh from now.
        const int64_t fireTime = now + (i + 1) * Config::notificationInterval * kSecondsPerHour;
        const LocalNotification notification = Reminder(row, fireTime);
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
                // This leaves the loop's pass, not just the switch, so an id reported as
                // Unavailable is not recorded for Retell.
                continue;
        }
        scheduled_.push_back({id, row, fireTime});
    }
}

void NotificationController::Retell() {
    told_ = Texts::generation();
    NotificationService& service = NotificationService::Current();
    channel.name = Texts::Get("notification.channel");
    channel.description = Texts::Get("notification.channelDescription");
    service.RegisterChannel(channel);
    // The status is asked again because scheduled_ keeps its records after a cancel; without the
    // test a claimed or delivered day would be sent anew.
    for (const Scheduled& s : scheduled_)
        if (service.Status(s.id) == NotificationStatus::Scheduled)
            service.Replace(s.id, Reminder(s.row, s.fireTime), channel.id);
}

void NotificationController::Update() {
    // What is still to come speaks the language the player has just chosen.
    if (isInited && told_ != Texts::generation()) Retell();
    // The language check stands above this limit so that it runs on every call, while the service
    // is updated at most once a second.
    if (engine::Time::time < nextCheck_) return;
    nextCheck_ = engine::Time::time + 1.f;
    NotificationService::Current().Update();
}

void NotificationController::RemoveDailyRewardNotification(int index) {
    NotificationService::Current().Cancel(notificationID + index);
}

}  // namespace Tavrin
