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
    /// A name for the log ("SDL_mixer", "silent").
    virtual const char* name() const = 0;
};

}  // namespace engine
