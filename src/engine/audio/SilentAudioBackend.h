#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Plays nothing and records what it would play; a clip counts as playing for its length of engine time.
/// Used without a sound card, in headless runs and in tests.
class SilentAudioBackend : public AudioBackend {
  public:
    struct Played {
        std::string clip;
        int channel = 0;
        double time = 0.0;
    };

    int OpenChannel() override;
    void Play(int channel, AudioClip& clip, float volume) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    const char* name() const override { return "silent"; }

    const std::vector<Played>& played() const { return played_; }
    void ClearRecord() { played_.clear(); }

  private:
    struct Channel {
        double endsAt = -1.0;
    };
    std::vector<Channel> channels_;
    std::vector<Played> played_;
};

}  // namespace engine
