#pragma once

#include <memory>
#include <string>

namespace Tavrin {

/// The analytics side of the advertising and analytics service: design events and the gameplay and level
/// events of a match.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void DesignEvent(const std::string& name, float value) = 0;
    virtual void GameplayStarted() = 0;
    /// level is the match count as text ("007").
    virtual void LevelStarted(const std::string& level) = 0;
    virtual void LevelCompleted() = 0;

    /// The service the game uses; a log-only desktop one unless another was set.
    static AnalyticsService& Current();
    /// Replaces the current service; nullptr restores the log-only one.
    static void SetCurrent(std::unique_ptr<AnalyticsService> service);
};

}  // namespace Tavrin
