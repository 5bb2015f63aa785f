#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace engine {

/// The debug log: plain lines on stderr (or a sink that tests install). Logging never changes game state.
class Log {
  public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, const std::string&)>;

    template <typename... Args>
    static void Info(const Args&... args) {
        if (Wants(Level::Info)) Write(Level::Info, Join(args...));  // no text is built for a dropped line
    }
    template <typename... Args>
    static void Warning(const Args&... args) {
        Write(Level::Warning, Join(args...));
    }
    template <typename... Args>
    static void Error(const Args&... args) {
        Write(Level::Error, Join(args...));
    }

    static void Write(Level level, const std::string& line);
    /// Whether a line of this level goes anywhere.
    static bool Wants(Level level);
    /// Replaces the output; an empty sink restores stderr.
    static void SetSink(Sink sink);
    /// Info lines are dropped unless verbose (warnings and errors always show).
    static void SetVerbose(bool verbose);

  private:
    template <typename... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace engine
