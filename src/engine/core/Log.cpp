/*
 * Sends each line to the installed sink or else to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool verboseLog = false;
}  // namespace

void Log::Write(Level level, const std::string& line) {
    // A sink receives every level, Info included, whatever the verbose flag says; Wants must agree
    // with this, or Info lines would be dropped before reaching it.
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    if (level == Level::Info && !verboseLog) return;
    const char* prefix = level == Level::Info ? "" : level == Level::Warning ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

bool Log::Wants(Level level) {
    return level != Level::Info || verboseLog || CurrentSink();
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}
void Log::SetVerbose(bool verbose) {
    verboseLog = verbose;
}

}  // namespace engine
