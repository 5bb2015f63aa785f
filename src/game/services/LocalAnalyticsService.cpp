#include "game/services/LocalAnalyticsService.h"

#include <sstream>

#include "engine/core/Log.h"

namespace Tavrin {

LocalAnalyticsService::LocalAnalyticsService(const std::filesystem::path& file) {
    if (file.empty()) return;
    out_.open(file, std::ios::app);
    if (!out_) engine::Log::Warning("analytics: cannot open ", file.string(), "; logging only");
}

void LocalAnalyticsService::DesignEvent(const std::string& name, float value) {
    std::ostringstream line;
    line << "design " << name << ' ' << value;
    Record(line.str());
}

void LocalAnalyticsService::GameplayStarted() {
    Record("gameplayStarted");
}

void LocalAnalyticsService::LevelStarted(const std::string& level) {
    Record("levelStarted " + level);
}

void LocalAnalyticsService::LevelCompleted() {
    Record("levelCompleted");
}

void LocalAnalyticsService::Record(const std::string& line) {
    engine::Log::Info("analytics: ", line);
    if (!out_.is_open()) return;
    // Flushed per line so that a killed game still leaves its events behind.
    out_ << line << '\n' << std::flush;
}

}  // namespace Tavrin
