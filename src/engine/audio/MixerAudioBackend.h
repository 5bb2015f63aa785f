#pragma once

#include <atomic>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Sound through SDL_mixer. Open fails (and the game goes silent) when there is no sound device.
class MixerAudioBackend : public AudioBackend {
  public:
    ~MixerAudioBackend() override;
    bool Open();

    int OpenChannel() override;
    void Play(int channel, AudioClip& clip, float volume) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    const char* name() const override { return "SDL_mixer"; }
    long long framesPlayed() const override { return frames_.load(std::memory_order_relaxed); }

  private:
    bool open_ = false;
    int channels_ = 0;
    // Counted on the audio thread as each mixed buffer goes to the device.
    std::atomic<long long> frames_{0};
    int frameBytes_ = 4;
};

}  // namespace engine
