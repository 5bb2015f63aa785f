/*
 * Puts the engine's static state back to fixed starting values and empties the service slots.
 * ResetClassState calls it, so it runs before and after every test built on FreshStart.
 */
#include "EngineState.h"

#include "engine/audio/Audio.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/ReviewService.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/MotionTable.h"
#include "engine/storage/KeyValueStore.h"

void ResetEngineState() {
    engine::Random::Reset();
    engine::Time::Reset();
    // Assigned after Time::Reset, so these three hold whatever a test left in them. A fixed step
    // of 0.02 s gives 50 steps per second of game time.
    engine::Time::fixedDeltaTime = 0.02f;
    engine::Time::targetFrameRate = 60;
    engine::Time::vSyncCount = 0;
    engine::Layers::Reset();
    engine::AssetFolder::Reset();
    engine::PointerInput::Clear();
    engine::MotionTable::SetCurrent({});
    engine::Log::SetSink({});
    engine::Log::SetVerbose(false);
    engine::Audio::UseSilent();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::Clock::SetCurrent(nullptr);
    engine::NetworkTime::SetCurrent(nullptr);
    engine::Haptics::SetCurrent(nullptr);
    engine::UrlOpener::SetCurrent(nullptr);
    engine::ReviewService::SetCurrent(nullptr);
}
