#pragma once

#include <filesystem>
#include <optional>

namespace engine {

/// Where the authored data lives, found at run time: the folder set from the command line, else
/// `../share/grumbo` beside the binary (an installed game), else the `assets` folder of the source tree that
/// holds the binary (a build). Nothing of the build machine is compiled in.
class AssetFolder {
  public:
    /// The folder in use; empty when none was set and none is found.
    static const std::filesystem::path& Root();
    /// Uses this folder from now on (the command line's choice).
    static void SetRoot(std::filesystem::path folder);
    /// Forgets the folder, so that the next Root() looks again.
    static void Reset();
    /// The folder a game binary at this path would use; none when neither place holds the data.
    static std::optional<std::filesystem::path> Locate(const std::filesystem::path& binary);
    /// True when a folder looks like the game's data (it has the settings records).
    static bool Holds(const std::filesystem::path& folder);
};

}  // namespace engine
