#pragma once

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "ReadFile.h"
#include "engine/core/AssetFolder.h"

namespace e2e {

/// The game's settings copied into folder, with tune applied to each game settings record, for
/// `--settings-dir`; returns folder.
inline std::filesystem::path TunedSettings(const std::filesystem::path& folder,
                                           const std::function<void(nlohmann::json&)>& tune) {
    namespace fs = std::filesystem;
    fs::copy(engine::AssetFolder::Root() / "settings", folder);
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("game_settings_", 0) != 0) continue;
        nlohmann::json record = nlohmann::json::parse(ReadFile(entry.path()));
        tune(record);
        std::ofstream(entry.path()) << record.dump(1);
    }
    return folder;
}

}  // namespace e2e
