#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/storage/RegularFile.h"
#include "game/services/AnalyticsService.h"

namespace Tavrin {

/// The desktop analytics: every event becomes a debug log line and, when a file is given, one JSON object a
/// line appended to it: {"time":<UTC seconds>,"kind":"design","name":"GameLaunch:1.1.0","value":0}; the kinds
/// are design, gameplayStarted, levelStarted (with "level") and levelCompleted.
class LocalAnalyticsService : public AnalyticsService {
  public:
    /// An empty path logs only. The file's folder must exist; a file that is not a plain one (a symbolic
    /// link, a FIFO, a device) is logged and left alone.
    explicit LocalAnalyticsService(const std::filesystem::path& file = {});

    void DesignEvent(const std::string& name, float value) override;
    void GameplayStarted() override;
    void LevelStarted(const std::string& level) override;
    void LevelCompleted() override;

  private:
    void Record(nlohmann::json& event);

    std::optional<engine::RegularFile> out_;
};

}  // namespace Tavrin
