#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/EventManager.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"

namespace Tavrin {

/// One analytics event as the bus carried it.
struct SentAnalytics {
    AnalyticsType type;
    std::string action;
    std::string label;
    int value;
    bool operator==(const SentAnalytics&) const = default;
};

inline void PrintTo(const SentAnalytics& event, std::ostream* out) {
    *out << "(" << static_cast<int>(event.type) << ", " << event.action << ", " << event.label << ", "
         << event.value << ")";
}

/// A fresh store, a set clock and network time, hand-made settings and a scene with the bus and the game
/// state. Every record is version 1.0.8's (achievements and daily rewards on).
class RulesTest : public FreshStart {
  protected:
    static constexpr int64_t kInstallUtc = 1'700'006'400;  // a local midnight (offset 0)

    void SetUp() override;
    void TearDown() override;

    /// Settings every test starts from; tests change fields before StartGame().
    static GameSettings DefaultSettings();
    /// Builds the scene with the settings in `settings` (copied to all three records) and loads the profile.
    Gamification& StartGame();
    /// Tears the scene down and builds it again from the store, like a restart.
    Gamification& Restart();

    engine::Scene& scene() { return *scene_; }
    /// The test's own folder, removed when it ends.
    const std::filesystem::path& folder() const { return folder_; }
    engine::KeyValueStore& store() { return engine::KeyValueStore::Current(); }
    std::string Stored(const std::string& key) { return store().GetString(key); }
    /// Sets the network clock to local midnight of `day` days after install, plus seconds.
    void SetNetworkDay(int day, int seconds = 3600);

    GameSettings settings = DefaultSettings();
    Gamification* game = nullptr;
    std::vector<SentAnalytics> analytics;
    std::vector<int> refreshes;
    std::vector<GameEventType> gameEvents;
    /// Warnings of the debug log since SetUp.
    std::vector<std::string> warnings;
    bool Warned(const std::string& text) const {
        for (const std::string& line : warnings) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    engine::ManualClock* clock = nullptr;
    engine::ManualNetworkTime* networkTime = nullptr;

  private:
    void Listen();

    std::filesystem::path folder_;
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace Tavrin
