#pragma once

#include <string>

namespace engine {

/// Posts a message to the desktop's notification daemon (the freedesktop notification interface). Where there
/// is no session bus or no daemon, nothing happens and nothing is reported: notifications are a courtesy.
class DesktopNotifier {
  public:
    /// True when the message reached a daemon.
    static bool Show(const std::string& title, const std::string& text);
};

}  // namespace engine
