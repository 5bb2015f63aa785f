#pragma once

#include <ostream>

#include "game/scene/LaunchOptions.h"

namespace Tavrin {

/// Runs what the command line asked for. Returns the process exit code: 0 done, 1 the settings files or the
/// store could not be used (one message on err naming the file and the field).
class Launcher {
  public:
    static int Run(const LaunchOptions& options, std::ostream& out, std::ostream& err);

    /// Name of the analytics log in the data folder.
    static constexpr const char* kAnalyticsFileName = "analytics.jsonl";

  private:
    static int Play(const LaunchOptions& options, std::ostream& out, std::ostream& err);
    static int PrintPrefs(const LaunchOptions& options, std::ostream& out);
    static int PrintAnalytics(const LaunchOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace Tavrin
