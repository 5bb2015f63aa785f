#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "game/state/GameSettings.h"
#include "game/state/GamificationSettings.h"

namespace Tavrin {

/// Every authored settings record, loaded once per run and kept across scene reloads.
struct SettingsLibrary {
    std::array<GameSettings, 3> gameSettingsLib;
    GamificationSettings gamification;

    /// assets/settings of the source tree.
    static std::filesystem::path DefaultFolder();
    /// Loads and checks every file of folder; throws SettingsError.
    static SettingsLibrary Load(const std::filesystem::path& folder);

    /// The library the game runs with: the one set, else loaded from DefaultFolder() on first use (which
    /// may throw SettingsError).
    static const SettingsLibrary& Current();
    static void SetCurrent(SettingsLibrary library);
    /// Loads folder and makes it current; throws SettingsError and then keeps the previous library.
    static void LoadCurrent(const std::filesystem::path& folder);

  private:
    static std::unique_ptr<SettingsLibrary>& Slot();
};

}  // namespace Tavrin
