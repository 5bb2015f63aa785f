/*
 * Moves each service pointer of one value into the global holder the game reads it from. Calling
 * Install again on the same value passes nulls, which brings the default back ends back.
 */
#include "game/services/Services.h"

#include "engine/audio/Audio.h"

namespace Tavrin {

void Services::Install() {
    engine::KeyValueStore::SetCurrent(std::move(store));
    engine::Clock::SetCurrent(std::move(clock));
    engine::NetworkTime::SetCurrent(std::move(networkTime));
    AnalyticsService::SetCurrent(std::move(analytics));
    AdNetwork::SetCurrent(std::move(ads));
    NotificationService::SetCurrent(std::move(notifications));
    engine::ReviewService::SetCurrent(std::move(review));
    engine::UrlOpener::SetCurrent(std::move(urlOpener));
    engine::Haptics::SetCurrent(std::move(haptics));
    engine::Audio::Use(std::move(audio));
}

}  // namespace Tavrin
