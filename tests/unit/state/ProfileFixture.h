/*
 * Gives each test a game state built from scratch over a new store file, a fixed time, a fixed
 * random seed and the default settings. SetUp puts these shared objects in place; the test then
 * calls Launch or Relaunch, which build the scene and return its Gamification. The store outlives
 * a relaunch, so what one launch saved is there for the next, and gameEvents goes on collecting
 * across launches.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"

/// A scene with the bus and the central game state over a throwaway store, a still clock and no network.
class ProfileFixture : public FreshStart {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart, and the counter
        // keeps apart the tests within one process.
        folder_ = std::filesystem::temp_directory_path() /
                  ("grumbo-profile-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(folder_);
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "store.db"));
        engine::Clock::SetCurrent(std::make_unique<engine::ManualClock>(1700000000));
        engine::NetworkTime::SetCurrent(std::make_unique<engine::ManualNetworkTime>(0.0));
        Tavrin::SettingsLibrary::LoadCurrent(Tavrin::SettingsLibrary::DefaultFolder());
        Tavrin::Config::Reset();
        engine::Random::Seed(7);
        engine::Time::Reset();
    }

    void TearDown() override {
        // The scene goes while the store is still current, and the store is let go before its
        // folder is deleted.
        scene_.reset();
        engine::KeyValueStore::SetCurrent(nullptr);
        std::filesystem::remove_all(folder_);
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::Current(); }

    /// Starts the game as a first run of initialVersion would (empty: this build's own version).
    Tavrin::Gamification& Launch(const std::string& initialVersion = "") {
        if (!initialVersion.empty()) store().SetString("InitialVersion", initialVersion);
        return Relaunch();
    }

    /// A new launch over the same store.
    Tavrin::Gamification& Relaunch() {
        // Assigning the new scene alone would build it while the old one still lived, so the old
        // one is dropped first. A reference returned by an earlier launch must not be used after
        // this.
        scene_.reset();
        Tavrin::Config::Reset();
        scene_ = std::make_unique<engine::Scene>();
        engine::GameObject& object = scene_->CreateObject("Game");
        // The bus and the listener come before Gamification, so that events raised while it is
        // being added are recorded too.
        object.AddComponent<Tavrin::EventManager>();
        Tavrin::EventManager::gameEvent->AddListener(
            this, [this](Tavrin::GameEventType type) { gameEvents.push_back(type); });
        return object.AddComponent<Tavrin::Gamification>();
    }

    std::vector<Tavrin::GameEventType> gameEvents;

  private:
    static inline int counter_ = 0;
    std::filesystem::path folder_;
    std::unique_ptr<engine::Scene> scene_;
};
