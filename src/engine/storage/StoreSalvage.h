#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

/// Reads what can still be read from a damaged store file, without writing it: the rows of its table in
/// both directions (a bad page stops a scan only on its own side), then the keys its index still names.
class StoreSalvage {
  public:
    /// The readable rows (a key stored twice by a broken index keeps its newest row) and the keys named but
    /// not readable; reason is kept as the damage's reason.
    static KeyValueStore::Damage Read(const std::filesystem::path& file, const std::string& reason);
    /// A free name beside file for keeping a damaged copy: "prefs.sqlite.damaged-20261225-001500".
    static std::filesystem::path AsideName(const std::filesystem::path& file);
    /// Moves the file with its log and log index to keptAs; throws StoreError when it cannot.
    static void MoveAside(const std::filesystem::path& file, const std::filesystem::path& keptAs);
};

}  // namespace engine
