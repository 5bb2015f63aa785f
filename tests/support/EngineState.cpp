/*
 * Returns the engine's process-wide state to fixed starting values, so a test binary can call it
 * between tests. The global state it touches outlives a single test.
 */
#include "EngineState.h"

#include "engine/audio/Audio.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/platform/KeyInput.h"
#include "engine/platform/PointerInput.h"
#include "engine/render/MotionTable.h"
#include "engine/storage/KeyValueStore.h"

void ResetEngineState() {
    engine::Random::Reset();
    engine::Time::Reset();
    // Set after Time::Reset so that these values stand whatever it leaves; 0.02 s is 50 fixed
    // steps a second.
    engine::Time::fixedDeltaTime = 0.02f;
    engine::Time::targetFrameRate = 60;
    engine::Time::vSyncCount = 0;
    engine::Layers::Reset();
    engine::AssetFolder::Reset();
    engine::PointerInput::Clear();
    engine::KeyInput::Clear();
    engine::MotionTable::SetCurrent({});
    engine::Log::SetSink({});
    engine::Log::SetVerbose(false);
    engine::Audio::UseSilent();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::ServiceSlots::ResetAll();
}
