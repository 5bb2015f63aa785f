/*
 * Takes the desktop notification service through its schedule file, with a second service built on
 * the same path standing for a later run of the game. In the first test the controller plans the
 * daily rewards, the clock moves on a day and the toast has to appear once. The second test starts
 * the service on unusable files. The clock is set before Init because the fire times count from
 * it.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ServiceScene.h"
#include "engine/ui/Text.h"
#include "game/frame/Texts.h"
#include "game/services/NotificationController.h"
#include "game/state/Gamification.h"

namespace {

using namespace Tavrin;
using DesktopNotifications = ServiceScene;

TEST_F(DesktopNotifications, TheScheduleOutlivesTheRunAndADueOneShowsOnceAsAToast) {
    const std::filesystem::path file = folder_ / LocalNotificationService::kFileName;
    clock_->SetLocalSeconds(1'800'000'000);
    NotificationController& controller =
        *app_->scene().Find("NotificationController")->GetComponent<NotificationController>();
    controller.Init();
    // Day 2 has the id 10002, so an id is 10000 plus the day, and days - 1 entries stay in the
    // file.
    controller.RemoveDailyRewardNotification(2);

    // What a later run of the game finds.
    const std::map<int, int64_t> kept = LocalNotificationService(file).FireTimes();
    const int days = static_cast<int>(Gamification::Instance->gameSettings().metadata.rewards.size());
    ASSERT_EQ(static_cast<int>(kept.size()), days - 1);
    EXPECT_EQ(kept.count(10002), 0u) << "the claimed day is cancelled";
    EXPECT_EQ(kept.at(10000), 1'800'000'000 + 24 * 3600);
    EXPECT_EQ(kept.at(10001), 1'800'000'000 + 48 * 3600);

    Run(1.5f);
    EXPECT_FALSE(Shown("ToastPanel")) << "nothing is due yet";
    // Exactly one entry comes due: 10000 fires after 24 hours, while 10001 is still a day away.
    clock_->Advance(24 * 3600);
    Run(1.5f);
    ASSERT_TRUE(Shown("ToastPanel"));
    EXPECT_EQ(Find("ToastMessageTxt")->GetComponent<engine::Text>()->text(),
              Tavrin::Texts::Get("notification.dailyReward"));
    EXPECT_EQ(notifications_->postedCount(), 1);
    EXPECT_EQ(notifications_->Status(10000), NotificationStatus::Delivered);
    Run(NotificationToast::kShownSeconds + 1.f);
    EXPECT_FALSE(Shown("ToastPanel"));
    EXPECT_EQ(notifications_->postedCount(), 1) << "posted once";

    LocalNotificationService again(file);
    again.Update();
    EXPECT_EQ(again.postedCount(), 0) << "a notification posted in one run is not posted again in the next";
}

TEST_F(DesktopNotifications, ABrokenScheduleFileStartsAnEmptyOne) {
    const std::filesystem::path file = folder_ / "broken.json";
    // A field of the wrong type, an array in place of the object, and a text cut off in the
    // middle.
    for (const std::string text : {"{\"10000\": {\"title\": 5}}", "[1,2]", "{cut sh"}) {
        std::ofstream(file) << text;
        LocalNotificationService service(file);
        EXPECT_EQ(service.Status(10000), NotificationStatus::Unknown) << text;
        LocalNotification n;
        n.fireTime = 5;
        service.Send(n, 10001, "dailyRewards");
        EXPECT_EQ(LocalNotificationService(file).FireTimes().at(10001), 5)
            << "the next write repairs the file";
    }
}

}  // namespace
