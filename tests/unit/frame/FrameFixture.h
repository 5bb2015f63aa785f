/*
 * Gives each frame test a clean launch by installing manual clocks, recording services and an
 * empty store, then resetting the static game state. Services takes ownership of these objects,
 * while the fixture keeps plain pointers through which tests move time and read recorded calls.
 * Derived fixtures call this SetUp before creating a bus or adding listeners, and this TearDown
 * after their own cleanup.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/services/AdNetwork.h"
#include "game/services/AnalyticsService.h"
#include "game/services/RecordingAdNetwork.h"
#include "game/services/RecordingAnalyticsService.h"
#include "game/services/Services.h"

/// A fresh launch: an empty store in a temporary folder, a stopped clock, no network time, recording
/// services, and no bus.
class FrameTest : public FreshStart {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's store.
        folder_ = std::filesystem::temp_directory_path() /
                  ("grumbo-frame-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same name may have left, so the store really starts
        // empty.
        std::filesystem::remove_all(folder_);
        auto clock = std::make_unique<engine::ManualClock>();
        // The address is taken before the move below. Moving a unique_ptr leaves the object where
        // it is, so the pointer stays valid.
        clock_ = clock.get();
        auto network = std::make_unique<engine::ManualNetworkTime>();
        network_ = network.get();
        auto analytics = std::make_unique<Tavrin::RecordingAnalyticsService>();
        analytics_ = analytics.get();
        auto ads = std::make_unique<Tavrin::RecordingAdNetwork>();
        ads_ = ads.get();
        Tavrin::Services{.store = engine::KeyValueStore::Open(folder_ / "prefs.sqlite"),
                         .clock = std::move(clock),
                         .networkTime = std::move(network),
                         .analytics = std::move(analytics),
                         .ads = std::move(ads)}
            .Install();
        Tavrin::Config::Reset();
        engine::Time::Reset();
        Tavrin::EventManager::Instance = nullptr;
        // New channels leave behind listeners of earlier tests, whose captured objects no longer
        // exist.
        Tavrin::EventManager::ReplaceChannels();
    }

    void TearDown() override {
        // The store closes before its folder goes; the rest is reset by FreshStart.
        engine::KeyValueStore::SetCurrent(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // Usable only between SetUp and TearDown, because TearDown removes the current store.
    engine::KeyValueStore& store() { return engine::KeyValueStore::Current(); }

    std::filesystem::path folder_;
    // These four pointers own nothing. They are valid only while the installed services are still
    // the current ones.
    engine::ManualClock* clock_ = nullptr;
    engine::ManualNetworkTime* network_ = nullptr;
    Tavrin::RecordingAnalyticsService* analytics_ = nullptr;
    Tavrin::RecordingAdNetwork* ads_ = nullptr;
};
