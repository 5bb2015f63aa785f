/*
 * Keeps only an end time for each channel and compares it with engine time, so playback follows
 * the game clock and not a device.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

int SilentAudioBackend::OpenChannel() {
    channels_.push_back({});
    return static_cast<int>(channels_.size()) - 1;
}

void SilentAudioBackend::Play(int channel, AudioClip& clip, float) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    // A 2 second clip played at time 10 ends at 12, and at exactly 12 it no longer counts as
    // playing. A second Play on the channel overwrites the end time.
    channels_[static_cast<size_t>(channel)].endsAt = Time::timeAsDouble + clip.length();
    // Steady play keeps the record bounded: tests read it, long runs must not grow it forever.
    if (played_.size() >= 4096) played_.erase(played_.begin(), played_.begin() + 2048);
    played_.push_back({clip.name(), channel, Time::timeAsDouble});
}

void SilentAudioBackend::Stop(int channel) {
    // Unknown channels are ignored, as in Play.
    if (channel >= 0 && channel < static_cast<int>(channels_.size()))
        channels_[static_cast<size_t>(channel)].endsAt = -1.0;
}

bool SilentAudioBackend::IsPlaying(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return false;
    return Time::timeAsDouble < channels_[static_cast<size_t>(channel)].endsAt;
}

}  // namespace engine
