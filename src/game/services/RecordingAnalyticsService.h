#pragma once

#include <string>
#include <vector>

#include "game/services/AnalyticsService.h"

namespace Tavrin {

/// Test analytics: keeps every call as a line, in the desktop service's format.
class RecordingAnalyticsService : public AnalyticsService {
  public:
    void DesignEvent(const std::string& name, float value) override;
    void GameplayStarted() override { calls.push_back("gameplayStarted"); }
    void LevelStarted(const std::string& level) override { calls.push_back("levelStarted " + level); }
    void LevelCompleted() override { calls.push_back("levelCompleted"); }

    /// Names of the design events only, in order.
    std::vector<std::string> designEvents;
    std::vector<std::string> calls;
};

}  // namespace Tavrin
