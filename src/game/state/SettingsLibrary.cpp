/*
 * Holds the settings library the game runs with in one static slot, filled by SetCurrent or, when
 * still empty, by the first call of Current. Loading itself is left to SettingsLoader.
 */
#include "game/state/SettingsLibrary.h"

#include "engine/core/AssetFolder.h"
#include "game/state/SettingsLoader.h"

namespace Tavrin {

std::filesystem::path SettingsLibrary::DefaultFolder() {
    return engine::AssetFolder::Root() / "settings";
}

SettingsLibrary SettingsLibrary::Load(const std::filesystem::path& folder) {
    SettingsLibrary library;
    library.gameSettingsLib = SettingsLoader::LoadGameSettingsLib(folder);
    library.gamification =
        SettingsLoader::LoadGamificationSettings(folder / SettingsLoader::gamificationFileName);
    return library;
}

std::unique_ptr<SettingsLibrary>& SettingsLibrary::Slot() {
    static std::unique_ptr<SettingsLibrary> slot;
    return slot;
}

const SettingsLibrary& SettingsLibrary::Current() {
    if (!Slot()) Slot() = std::make_unique<SettingsLibrary>(Load(DefaultFolder()));
    return *Slot();
}

// Replacing the slot destroys the previous library, so references obtained earlier from Current()
// become invalid.
void SettingsLibrary::SetCurrent(SettingsLibrary library) {
    Slot() = std::make_unique<SettingsLibrary>(std::move(library));
}

void SettingsLibrary::LoadCurrent(const std::filesystem::path& folder) {
    SetCurrent(Load(folder));
}

}  // namespace Tavrin
