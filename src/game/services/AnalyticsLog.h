#pragma once

#include <filesystem>
#include <ostream>

namespace Tavrin {

/// Reads the desktop analytics file back: how often each event was sent, and the newest events.
class AnalyticsLog {
  public:
    /// Prints "count name" for every event name, sorted by name, then the last `last` events as stored.
    /// A line that is not an event is skipped with a warning on err. Returns the process exit code.
    static int Print(const std::filesystem::path& file, int last, std::ostream& out, std::ostream& err);
};

}  // namespace Tavrin
