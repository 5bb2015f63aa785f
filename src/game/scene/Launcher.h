#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "game/scene/LaunchOptions.h"

namespace Tavrin {

/// Runs what the command line asked for. Returns the process exit code: 0 done, 1 the settings files or the
/// store could not be used (one message on err naming the file and the field, or the store and the reason),
/// or another game holds the data folder.
class Launcher {
  public:
    static int Run(const LaunchOptions& options, std::ostream& out, std::ostream& err);

    /// Name of the analytics log in the data folder.
    static constexpr const char* kAnalyticsFileName = "analytics.jsonl";

  private:
    static int Play(const LaunchOptions& options, std::ostream& out, std::ostream& err);
    /// Prints the stored profile; a damaged store prints what can be read, says what is lost and gives 1.
    static int PrintPrefs(const LaunchOptions& options, std::ostream& out, std::ostream& err);
    /// Damaged copies of the store, and stored values that did not parse, kept aside beside it, oldest first.
    static std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& file);
    static int PrintAnalytics(const LaunchOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace Tavrin
