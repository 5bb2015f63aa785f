#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/ReviewService.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/AdNetwork.h"
#include "game/services/AnalyticsService.h"
#include "game/services/NotificationService.h"

namespace Tavrin {

/// Every platform service the game reaches, in one value: the launcher builds one for the run and a test
/// builds its own. Installing it puts each service where the game reads it (`Clock::Current()` and the
/// like); a field left empty installs that service's default back end (no store, the system clock, silence),
/// so installing an empty value leaves the services as a fresh launch has them.
struct Services {
    std::unique_ptr<engine::KeyValueStore> store = nullptr;
    std::unique_ptr<engine::Clock> clock = nullptr;
    std::unique_ptr<engine::NetworkTime> networkTime = nullptr;
    std::unique_ptr<AnalyticsService> analytics = nullptr;
    std::unique_ptr<AdNetwork> ads = nullptr;
    std::unique_ptr<NotificationService> notifications = nullptr;
    std::unique_ptr<engine::ReviewService> review = nullptr;
    std::unique_ptr<engine::UrlOpener> urlOpener = nullptr;
    std::unique_ptr<engine::Haptics> haptics = nullptr;
    std::unique_ptr<engine::AudioBackend> audio = nullptr;

    /// Hands every service over to the game; the value is empty afterwards.
    void Install();
};

}  // namespace Tavrin
