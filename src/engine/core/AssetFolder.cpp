/*
 * Finds the data folder once and remembers it. Root searches from the running binary only while
 * the slot is unset; SetRoot fills the slot beforehand and Reset empties it.
 */
#include "engine/core/AssetFolder.h"

#include <system_error>

namespace engine {

namespace {

// An unset slot means no search yet, while an empty path means the search found nothing, so a
// failed search is not repeated.
std::optional<std::filesystem::path>& Slot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path RunningBinary() {
    std::error_code error;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : binary;
}

}  // namespace

bool AssetFolder::Holds(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload reports an unreadable or missing folder as false instead of
    // throwing.
    return !folder.empty() && std::filesystem::is_directory(folder / "settings", error);
}

std::optional<std::filesystem::path> AssetFolder::Locate(const std::filesystem::path& binary) {
    if (binary.empty()) return std::nullopt;
    const std::filesystem::path bin = binary.parent_path();
    // A binary in /opt/game/bin gives /opt/game/share/grumbo.
    const std::filesystem::path installed = (bin / ".." / "share" / "grumbo").lexically_normal();
    if (Holds(installed)) return installed;
    for (std::filesystem::path up = bin; !up.empty(); up = up.parent_path()) {
        if (Holds(up / "assets")) return up / "assets";
        // The parent of a root path is itself, so without this the climb would never end.
        if (up == up.root_path()) break;
    }
    return std::nullopt;
}

const std::filesystem::path& AssetFolder::Root() {
    if (!Slot()) {
#ifdef GRUMBO_ASSETS_DIR
        // A build that packs its data at a fixed place (the web page's file system).
        Slot() = std::filesystem::path(GRUMBO_ASSETS_DIR);
#else
        Slot() = Locate(RunningBinary()).value_or(std::filesystem::path());
#endif
    }
    return *Slot();
}

void AssetFolder::SetRoot(std::filesystem::path folder) {
    Slot() = std::move(folder);
}

void AssetFolder::Reset() {
    Slot().reset();
}

}  // namespace engine
