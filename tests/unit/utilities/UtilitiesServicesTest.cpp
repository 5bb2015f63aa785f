/*
 * Checks how Utilities hands vibrations and rating requests to the platform services. A test sets
 * a Config switch, calls Utilities, then reads what the recording services, the analytics listener
 * and the log sink have collected. The services, the event channels, the store and Config are
 * reached through static calls and so shared between tests, which is why SetUp installs fresh ones
 * and TearDown takes them out again.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/RecordingReviewService.h"
#include "engine/platform/ReviewService.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Utilities.h"

namespace {

using Tavrin::Config;
using Tavrin::Utilities;

class UtilitiesServices : public FreshStart {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/grumbo-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(dir_ / "prefs.sqlite"));
        Config::Reset();
        auto haptics = std::make_unique<engine::RecordingHaptics>();
        // The raw pointer is taken before the move because the unique_ptr is null afterwards. It
        // owns nothing and is good only while the recorder stays installed.
        haptics_ = haptics.get();
        engine::Haptics::SetCurrent(std::move(haptics));
        auto review = std::make_unique<engine::RecordingReviewService>();
        review_ = review.get();
        engine::ReviewService::SetCurrent(std::move(review));
        Tavrin::EventManager::ReplaceChannels();
        Tavrin::EventManager::analyticsEvent->AddListener(
            this, [this](Tavrin::AnalyticsType type, const std::string& action, const std::string& label,
                         int value) { events_.emplace_back(type, action, label, value); });
        engine::Log::SetSink([this](engine::Log::Level, const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture dies; a later log
        // line would otherwise write into a destroyed log_.
        engine::Log::SetSink({});
        Tavrin::EventManager::ReplaceChannels();
        engine::Haptics::SetCurrent(nullptr);
        engine::ReviewService::SetCurrent(nullptr);
        Config::Reset();
        engine::KeyValueStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    engine::RecordingHaptics* haptics_ = nullptr;
    engine::RecordingReviewService* review_ = nullptr;
    std::vector<std::tuple<Tavrin::AnalyticsType, std::string, std::string, int>> events_;
    std::vector<std::string> log_;
};

TEST_F(UtilitiesServices, EveryPulseIsSixtyMillisecondsAtFiveOnlyWhileHapticsAreOn) {
    using Vibration = engine::RecordingHaptics::Vibration;
    Config::SetHapticFeedbackEnabled(true);
    Utilities::Haptic(Tavrin::HapticImpact::Light);
    Utilities::Haptic(Tavrin::HapticImpact::Heavy);
    Utilities::Haptic(Tavrin::HapticNotification::Error);
    Utilities::Vibrate(200, 80);
    // Light, heavy and error all give the same 60 and 5, while Vibrate passes its own 200 and 80
    // through. The list also fixes the order of the calls.
    EXPECT_EQ(haptics_->vibrations, (std::vector<Vibration>{{60, 5}, {60, 5}, {60, 5}, {200, 80}}));

    Config::SetHapticFeedbackEnabled(false);
    // The four earlier entries are dropped so that an empty list proves the switch silences the
    // direct Vibrate call too.
    haptics_->vibrations.clear();
    Utilities::Haptic(Tavrin::HapticImpact::Medium);
    Utilities::Haptic(Tavrin::HapticNotification::Success);
    Utilities::Vibrate(200, 80);
    EXPECT_TRUE(haptics_->vibrations.empty());
}

TEST_F(UtilitiesServices, RatingViewLaunchesTheFlowOnceTheInformationArrives) {
    Config::shallShowRatingView = true;
    Utilities::ShowRatingView();
    // The request itself uses up this flag, before any answer has come; didShowRatingView turns
    // true only after the launch.
    EXPECT_FALSE(Config::shallShowRatingView);
    EXPECT_EQ(review_->requests, 1);
    EXPECT_TRUE(review_->launches.empty());  // still waiting for the information
    EXPECT_FALSE(Config::didShowRatingView());

    ASSERT_TRUE(review_->Complete({"token-1"}));
    // A wrong size has to stop the test here, since indexing an empty vector on the next line
    // would be undefined.
    ASSERT_EQ(review_->launches.size(), 1u);
    EXPECT_EQ(review_->launches[0].token, "token-1");
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], std::make_tuple(Tavrin::AnalyticsType::UIActions, std::string("DidShowRatingView"),
                                          std::string(""), 0));
    EXPECT_TRUE(Config::didShowRatingView());
    // Looking in the store shows that the flag was saved and not merely held in memory.
    EXPECT_TRUE(engine::KeyValueStore::Current().HasKey("DidShowRatingView"));
}

// A failed request still clears shallShowRatingView, but it launches nothing, sends no event and
// leaves didShowRatingView false.
TEST_F(UtilitiesServices, RatingViewErrorIsOnlyLogged) {
    Config::shallShowRatingView = true;
    Utilities::ShowRatingView();
    ASSERT_TRUE(review_->Fail("NoNetwork"));
    EXPECT_FALSE(Config::shallShowRatingView);
    EXPECT_TRUE(review_->launches.empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(Config::didShowRatingView());
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "playReviewInfoAsync.Error : NoNetwork");
}

}  // namespace
