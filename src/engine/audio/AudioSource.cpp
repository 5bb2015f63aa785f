/*
 * Plays a clip on a channel that is opened when first needed, and again after the back end has
 * changed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace engine {

int AudioSource::Channel() {
    if (generation_ != Audio::generation()) {
        // backend() may create the back end and bump the generation, so it must run before the
        // number is copied.
        channel_ = Audio::backend().OpenChannel();
        generation_ = Audio::generation();
    }
    return channel_;
}

void AudioSource::Play() {
    if (!clip) return;
    Audio::backend().Play(Channel(), *clip, volume);
}

void AudioSource::Stop() {
    if (generation_ == Audio::generation() && channel_ >= 0) Audio::backend().Stop(channel_);
}

bool AudioSource::isPlaying() const {
    return generation_ == Audio::generation() && channel_ >= 0 && Audio::backend().IsPlaying(channel_);
}

}  // namespace engine
