#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/PointerInput.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScriptParser.h"
#include "game/scene/ScriptRunner.h"
#include "game/services/AdNetwork.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LocalAdNetwork.h"
#include "game/services/NotificationService.h"
#include "game/services/RecordingAnalyticsService.h"
#include "game/services/RecordingNotificationService.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/world/CardPictures.h"

/// The real game scene on a first launch, as the headless game runs it: an empty store in a temporary folder,
/// a stopped device clock, no network time, recording analytics, the desktop ads (finished in the next
/// frame), the card pictures known by name, a fixed seed.
class ScriptTest : public FreshStart {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("grumbo-script-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "prefs.sqlite"));
        auto clock = std::make_unique<engine::ManualClock>(1798000000, 0);
        clock_ = clock.get();
        engine::Clock::SetCurrent(std::move(clock));
        engine::NetworkTime::SetCurrent(std::make_unique<engine::ManualNetworkTime>());
        Tavrin::AnalyticsService::SetCurrent(std::make_unique<Tavrin::RecordingAnalyticsService>());
        Tavrin::AdNetwork::SetCurrent(std::make_unique<Tavrin::LocalAdNetwork>());
        Tavrin::NotificationService::SetCurrent(std::make_unique<Tavrin::RecordingNotificationService>());
        Tavrin::SettingsLibrary::LoadCurrent(Tavrin::SettingsLibrary::DefaultFolder());
        Tavrin::CardPictures::InstallNames(engine::SpriteAtlas::Default());
        Tavrin::Config::Reset();
        engine::Time::Reset();
        engine::Random::Seed(5);
        engine::PointerInput::Clear();
        Tavrin::EventManager::Instance = nullptr;
        Tavrin::EventManager::ReplaceChannels();
    }

    void TearDown() override {
        // The store closes before its folder goes; the rest is reset by FreshStart.
        engine::KeyValueStore::SetCurrent(nullptr);
        std::filesystem::remove_all(folder_);
    }

    /// Plays a script on the headless game scene until it quits (or maxFrames); returns the exit code.
    int Play(const std::string& script, long maxFrames = 20000) {
        std::istringstream in(script);
        std::vector<Tavrin::ScriptCommand> commands;
        std::string error;
        if (!Tavrin::ScriptParser::Parse(in, commands, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        engine::App app([this](engine::Scene& scene) {
            ++builds_;
            parts_ = Tavrin::GameScene::Build(scene);
            if (afterBuild_) afterBuild_(scene);
        });
        Tavrin::ScriptRunner runner(std::move(commands), out_, err_);
        runner.Attach(app);
        const int code = app.Run(maxFrames);
        EXPECT_TRUE(app.quitting()) << "the script did not finish within " << maxFrames << " frames";
        return code;
    }

    std::string File(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    engine::ManualClock* clock_ = nullptr;
    Tavrin::GameSceneParts parts_;
    int builds_ = 0;
    /// Runs on every scene the script plays on, right after it is built.
    std::function<void(engine::Scene&)> afterBuild_;
    std::ostringstream out_;
    std::ostringstream err_;
};
