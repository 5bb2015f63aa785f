#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/AnalyticsService.h"

namespace Tavrin {

/// The desktop analytics: every event becomes a debug log line and, when a file is given, a line appended to
/// it ("design GameLaunch:1.1.0 0").
class LocalAnalyticsService : public AnalyticsService {
  public:
    /// An empty path logs only. The file's folder must exist.
    explicit LocalAnalyticsService(const std::filesystem::path& file = {});

    void DesignEvent(const std::string& name, float value) override;
    void GameplayStarted() override;
    void LevelStarted(const std::string& level) override;
    void LevelCompleted() override;

  private:
    void Record(const std::string& line);

    std::ofstream out_;
};

}  // namespace Tavrin
