#include "game/services/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace Tavrin {

LocalAnalyticsService::LocalAnalyticsService(const std::filesystem::path& file) {
    if (file.empty()) return;
    out_ = engine::RegularFile::Open(file, engine::RegularFile::Mode::Append);
    if (!out_->ok()) {
        engine::Log::Warning("analytics: cannot open ", file.string(), " (", out_->error(),
                             "); logging only");
        out_.reset();
    }
}

void LocalAnalyticsService::DesignEvent(const std::string& name, float value) {
    nlohmann::json event{{"kind", "design"}, {"name", name}, {"value", value}};
    Record(event);
}

void LocalAnalyticsService::GameplayStarted() {
    nlohmann::json event{{"kind", "gameplayStarted"}};
    Record(event);
}

void LocalAnalyticsService::LevelStarted(const std::string& level) {
    nlohmann::json event{{"kind", "levelStarted"}, {"level", level}};
    Record(event);
}

void LocalAnalyticsService::LevelCompleted() {
    nlohmann::json event{{"kind", "levelCompleted"}};
    Record(event);
}

void LocalAnalyticsService::Record(nlohmann::json& event) {
    event["time"] = engine::Clock::Current().UtcSeconds();
    // Names come from the game's own texts, but a nickname or a label may hold any bytes: never fail on them.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    engine::Log::Info("analytics: ", line);
    if (!out_) return;
    // Written per line so that a killed game still leaves its events behind.
    if (!out_->Write(line + '\n')) {
        engine::Log::Warning("analytics: cannot write (", out_->error(), "); logging only");
        out_.reset();
    }
}

}  // namespace Tavrin
