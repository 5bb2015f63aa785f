/*
 * Holds the single back end that sound goes through and creates a silent one when none has been
 * chosen. Each replacement raises generation_, and silent_ is non-null only while backend_ owns a
 * silent back end.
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
    auto mixer = OpenMixer();
    const bool opened = mixer != nullptr;
    // A null mixer is passed on as well, since Use turns it into a silent back end.
    Use(std::move(mixer));
    return opened;
}

std::unique_ptr<AudioBackend> Audio::OpenMixer() {
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (!mixer->Open()) return nullptr;
    return mixer;
}

void Audio::Use(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        UseSilent();
        return;
    }
    backend_ = std::move(backend);
    silent_ = nullptr;
    ++generation_;
    Log::Info("sound through ", backend_->name());
}

SilentAudioBackend& Audio::UseSilent() {
    auto silent = std::make_unique<SilentAudioBackend>();
    silent_ = silent.get();
    backend_ = std::move(silent);
    ++generation_;
    return *silent_;
}

SilentAudioBackend* Audio::silent() {
    // Creates the default back end first, so a call before any other use returns the silent one
    // instead of nullptr.
    backend();
    return silent_;
}

}  // namespace engine
