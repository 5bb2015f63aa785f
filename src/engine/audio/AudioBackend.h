#pragma once

namespace engine {

class AudioClip;

/// Where sound goes: a mixer with channels, each playing one clip at a time.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// A channel of its own for a new source.
    virtual int OpenChannel() = 0;
    /// Plays the clip on the channel, cutting off whatever the channel was playing.
    virtual void Play(int channel, AudioClip& clip, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    /// Sample frames handed to the device so far: where a clip played now starts in what the speakers
    /// play (within one device buffer). 0 for a back end without a device.
    virtual long long framesPlayed() const { return 0; }
    /// A name for the log ("SDL_mixer", "silent").
    virtual const char* name() const = 0;
};

}  // namespace engine
