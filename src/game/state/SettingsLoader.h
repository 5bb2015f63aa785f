#pragma once

#include <array>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/GameSettings.h"
#include "game/state/GamificationSettings.h"

namespace Tavrin {

/// Reads the authored settings files and checks them whole: a missing file, text that is not JSON, or a
/// missing, mistyped or out-of-range field throws one SettingsError naming the file and the field.
class SettingsLoader {
  public:
    /// File of rule set index (0, 1 or 2): "game_settings_<index>.json".
    static std::string GameSettingsFileName(int index);
    static constexpr const char* gamificationFileName = "gamification.json";

    static GameSettings LoadGameSettings(const std::filesystem::path& file);
    static std::array<GameSettings, 3> LoadGameSettingsLib(const std::filesystem::path& folder);
    static GamificationSettings LoadGamificationSettings(const std::filesystem::path& file);

    /// The text of an authored file as JSON: one SettingsError naming the file when it cannot be read, is
    /// too long for an authored file or is not JSON.
    static nlohmann::json ParseFile(const std::filesystem::path& file);
    /// The records from parsed text; file names the source in error messages.
    static GameSettings ReadGameSettings(const std::string& file, const nlohmann::json& root);
    static GamificationSettings ReadGamificationSettings(const std::string& file, const nlohmann::json& root);
};

}  // namespace Tavrin
