/*
 * Installs a full set of services, then an empty one, and reads each static accessor to see which
 * object the game would get. A second test takes the static Config through restore, save, reset
 * and restore again. Both work on process-wide state, so each step builds on what the step before
 * it left behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "FreshStart.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/RecordingReviewService.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "game/frame/Config.h"
#include "game/services/RecordingAdNetwork.h"
#include "game/services/RecordingAnalyticsService.h"
#include "game/services/RecordingNotificationService.h"
#include "game/services/Services.h"

namespace {

using namespace Tavrin;

using ServicesTest = FreshStart;

TEST_F(ServicesTest, AValuePutsEveryServiceWhereTheGameReadsItAndAnEmptyOnePutsTheDefaultsBack) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("grumbo-services-" + std::to_string(::getpid()));
    // An earlier process may have had the same id, and its leftover store must not be opened here.
    std::filesystem::remove_all(folder);
    Services services{.store = engine::KeyValueStore::Open(folder / "prefs.sqlite"),
                      .clock = std::make_unique<engine::ManualClock>(),
                      .networkTime = std::make_unique<engine::ManualNetworkTime>(),
                      .analytics = std::make_unique<RecordingAnalyticsService>(),
                      .ads = std::make_unique<RecordingAdNetwork>(),
                      .notifications = std::make_unique<RecordingNotificationService>(),
                      .review = std::make_unique<engine::RecordingReviewService>(),
                      .urlOpener = std::make_unique<engine::RecordingUrlOpener>(),
                      .haptics = std::make_unique<engine::RecordingHaptics>(),
                      .audio = std::make_unique<engine::SilentAudioBackend>()};
    // Kept as a bare address that is compared but not dereferenced, so it serves even if the value
    // no longer holds the backend after Install.
    const void* audio = services.audio.get();
    services.Install();
    EXPECT_TRUE(engine::KeyValueStore::HasCurrent());
    // A dynamic_cast of a pointer gives null when the object has another type, so a non-null
    // result shows that the current clock is the manual one. The checks below work the same way.
    EXPECT_NE(dynamic_cast<engine::ManualClock*>(&engine::Clock::Current()), nullptr);
    EXPECT_NE(dynamic_cast<engine::ManualNetworkTime*>(&engine::NetworkTime::Current()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingAnalyticsService*>(&AnalyticsService::Current()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingAdNetwork*>(&AdNetwork::Current()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingNotificationService*>(&NotificationService::Current()), nullptr);
    EXPECT_NE(dynamic_cast<engine::RecordingReviewService*>(&engine::ReviewService::Current()), nullptr);
    EXPECT_NE(dynamic_cast<engine::RecordingUrlOpener*>(&engine::UrlOpener::Current()), nullptr);
    EXPECT_NE(dynamic_cast<engine::RecordingHaptics*>(&engine::Haptics::Current()), nullptr);
    EXPECT_EQ(&engine::Audio::backend(), audio);

    // With no member set, the same call takes away what the first one put in place: no store is
    // current and the recording types are gone.
    Services{}.Install();
    EXPECT_FALSE(engine::KeyValueStore::HasCurrent());
    EXPECT_EQ(dynamic_cast<engine::ManualClock*>(&engine::Clock::Current()), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingAdNetwork*>(&AdNetwork::Current()), nullptr);
    EXPECT_EQ(dynamic_cast<engine::RecordingHaptics*>(&engine::Haptics::Current()), nullptr);
    // The installed backend was a silent one, and a silent one is in use again, so only the
    // address can tell the two apart.
    EXPECT_NE(&engine::Audio::backend(), audio);
    EXPECT_NE(engine::Audio::silent(), nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(ServicesTest, ConfigIsSavedAndRestoredWholeAndAResetKeepsTheBuildsVersionAndSwitch) {
    // A lambda without captures converts to a plain function pointer, which can be compared for
    // identity after the reset.
    bool (*const off)() = [] { return false; };
    Config::Values set;
    set.applicationVersion = "1.0.7";
    set.interstitialSwitch = off;
    // From here on the values differ from what Reset leaves (false, 0, true, 0), so each later
    // check can tell a restored field from a default one.
    set.isPointerDown = true;
    set.liveToday = 86400;
    set.isSoundOn = false;
    set.installDay = 3 * 86400;
    Config::Restore(set);
    EXPECT_EQ(Config::applicationVersion, "1.0.7");
    EXPECT_TRUE(Config::isPointerDown) << "the flags read the value";
    EXPECT_FALSE(Config::isSoundOn());
    // Written straight to the static flag after the restore, so values() has to read the live
    // state and not hand back the value last restored.
    Config::isPlayerAlive = true;
    const Config::Values saved = Config::values();

    Config::Reset();
    EXPECT_EQ(Config::applicationVersion, "1.0.7");
    EXPECT_EQ(Config::interstitialSwitch, off);
    EXPECT_FALSE(Config::isPointerDown);
    EXPECT_FALSE(Config::isPlayerAlive);
    EXPECT_EQ(Config::liveToday, 0);
    EXPECT_TRUE(Config::isSoundOn());
    EXPECT_EQ(Config::installDay(), 0);

    Config::Restore(saved);
    EXPECT_TRUE(Config::isPointerDown);
    EXPECT_TRUE(Config::isPlayerAlive) << "a flag written by name is in the saved value";
    EXPECT_EQ(Config::liveToday, 86400);
    EXPECT_FALSE(Config::isSoundOn());
    EXPECT_EQ(Config::installDay(), 3 * 86400);

    // Here an empty value differs from Reset: the version and the switch are replaced too, by the
    // built-in version and null.
    Config::Restore({});
    EXPECT_EQ(Config::applicationVersion, Config::kApplicationVersion);
    EXPECT_EQ(Config::interstitialSwitch, nullptr);
}

}  // namespace
