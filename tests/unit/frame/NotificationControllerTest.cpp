/*
 * Checks how the daily reward calendar becomes local notifications, using a recording service in
 * place of the system's. Init creates the channel and then handles one id per reward day according
 * to the status the service reports. Later calls cancel single days or, after a change of
 * language, rewrite those still scheduled. The tests compare the ordered list of service calls and
 * the stored notifications.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "game/frame/Texts.h"
#include "game/services/NotificationController.h"
#include "game/services/RecordingNotificationService.h"
#include "game/state/Gamification.h"

namespace {

using namespace Tavrin;

using Log = std::vector<std::string>;

class Notifications : public FrameTest {
  protected:
    // The notification service is not among those FrameTest installs, so it is set here and
    // removed in TearDown.
    void SetUp() override {
        FrameTest::SetUp();
        auto service = std::make_unique<RecordingNotificationService>();
        service_ = service.get();
        NotificationService::SetCurrent(std::move(service));
        // Each settings entry gets seven reward days, so the calendar length does not depend on
        // which entry is in use.
        for (GameSettings& settings : state_.gameSettingsLib) settings.metadata.rewards.resize(7);
        Gamification::Instance = &state_;
        clock_->SetLocalSeconds(kNow);
    }
    void TearDown() override {
        Gamification::Instance = nullptr;
        NotificationService::SetCurrent(nullptr);
        FrameTest::TearDown();
    }

    // Lies 36000 s after a multiple of 86400, which is 10:00 of the local day.
    static constexpr int64_t kNow = 1798020000;
    RecordingNotificationService* service_ = nullptr;
    Gamification state_;
    NotificationController controller_;
};

TEST_F(Notifications, OneNotificationADayOfTheCalendarOnTheDailyRewardChannel) {
    controller_.Init();
    EXPECT_TRUE(Config::didRequestNotification());
    ASSERT_EQ(service_->channels.size(), 1u);
    const NotificationChannel& channel = service_->channels[0];
    EXPECT_EQ(channel.id, "dailyRewards");
    EXPECT_EQ(channel.name, Tavrin::Texts::Get("notification.channel"));
    EXPECT_EQ(channel.importance, 4);
    ASSERT_EQ(service_->notifications.size(), 7u);
    // Ids count from 10000 by day index, and the first fires a full day from now: index 0 after 24
    // hours, index 6 after 168.
    for (int i = 0; i < 7; ++i) {
        const LocalNotification& n = service_->notifications.at(10000 + i);
        EXPECT_EQ(n.fireTime, kNow + (i + 1) * 24 * 3600) << i;
        EXPECT_EQ(n.title, Tavrin::Texts::Get("notification.title"));
        EXPECT_EQ(n.text, Tavrin::Texts::Get("notification.dailyReward"));
        EXPECT_EQ(n.smallIcon, "icon_small");
        EXPECT_EQ(n.largeIcon, "icon_large");
    }
    // The channel has to exist before the first notification is sent on it.
    EXPECT_EQ(service_->calls.front(), "channel dailyRewards");
    EXPECT_EQ(service_->calls.back(), "send 10006 dailyRewards");

    // A second request in the same run only stores the marker again.
    store().DeleteKey("DidRequestNotification");
    service_->calls.clear();
    controller_.Init();
    EXPECT_TRUE(Config::didRequestNotification());
    EXPECT_TRUE(service_->calls.empty());
}

TEST_F(Notifications, EachIdIsHandledByItsStatus) {
    // A delivered one is cancelled and sent anew, a scheduled one is replaced, and an unavailable
    // one is left alone. 10003 has no entry here and is simply sent.
    service_->statuses = {{10000, NotificationStatus::Delivered},
                          {10001, NotificationStatus::Scheduled},
                          {10002, NotificationStatus::Unavailable}};
    for (GameSettings& settings : state_.gameSettingsLib) settings.metadata.rewards.resize(4);
    controller_.Init();
    EXPECT_EQ(service_->calls, (Log{"channel dailyRewards", "cancel 10000", "send 10000 dailyRewards",
                                    "replace 10001 dailyRewards", "send 10003 dailyRewards"}));
    service_->calls.clear();
    // The argument is a day index starting at 0, so 2 cancels id 10002.
    controller_.RemoveDailyRewardNotification(2);
    EXPECT_EQ(service_->calls, (Log{"cancel 10002"}));
}

// A change of language tells again, in the new language and at the same times, what is still to come; a
// day already cancelled stays cancelled.
TEST_F(Notifications, ALanguageChangeRewritesTheNotificationsStillToCome) {
    for (GameSettings& settings : state_.gameSettingsLib) settings.metadata.rewards.resize(3);
    controller_.Init();
    controller_.RemoveDailyRewardNotification(1);
    // Id 10001 gets no status after its cancellation. Unlike Init, the rewrite does not send such
    // an id, so the cancelled day does not come back.
    service_->statuses = {{10000, NotificationStatus::Scheduled}, {10002, NotificationStatus::Scheduled}};
    service_->calls.clear();
    const std::string before = service_->notifications.at(10000).title;
    // Picks whichever of the two languages is not in use, so the texts change no matter which one
    // the test starts with.
    Texts::Use(Texts::language() == "en" ? "zh" : "en");
    controller_.Update();
    EXPECT_EQ(service_->calls,
              (Log{"channel dailyRewards", "replace 10000 dailyRewards", "replace 10002 dailyRewards"}));
    EXPECT_NE(service_->notifications.at(10000).title, before);
    EXPECT_EQ(service_->notifications.at(10000).title, Texts::Get("notification.title"));
    EXPECT_EQ(service_->notifications.at(10002).text, Texts::Get("notification.dailyReward"));
    // Index 2 still fires three days after kNow; only the texts were rewritten.
    EXPECT_EQ(service_->notifications.at(10002).fireTime, kNow + 3 * 24 * 3600);
    EXPECT_EQ(service_->channels.back().name, Texts::Get("notification.channel"));
    service_->calls.clear();
    // The language has not changed since the last Update, so this one must make no calls.
    controller_.Update();
    EXPECT_TRUE(service_->calls.empty()) << "told once";
}

}  // namespace
