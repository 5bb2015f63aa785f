/*
 * Holds the single back end, made silent on first use, and replaces it on request. Each
 * replacement bumps the generation, which tells sources that their channel numbers are stale.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

AudioBackend& Audio::backend() {
    if (!backend_) UseSilent();
    return *backend_;
}

bool Audio::UseMixer() {
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (!mixer->Open()) {
        UseSilent();
        return false;
    }
    backend_ = std::move(mixer);
    silent_ = nullptr;
    ++generation_;
    Log::Info("sound through ", backend_->name());
    return true;
}

SilentAudioBackend& Audio::UseSilent() {
    auto silent = std::make_unique<SilentAudioBackend>();
    silent_ = silent.get();
    backend_ = std::move(silent);
    ++generation_;
    return *silent_;
}

SilentAudioBackend* Audio::silent() {
    // Makes a back end if there is none yet, so silent_ is set before it is read.
    backend();
    return silent_;
}

}  // namespace engine
