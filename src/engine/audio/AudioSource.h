#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

/// Plays one clip at a time: playing a clip cuts off the one still sounding.
class AudioSource : public Component {
  public:
    AudioClip* clip = nullptr;
    float volume = 1.f;

    /// Plays `clip` from its start; nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnDisable() override { Stop(); }

  private:
    int Channel();

    int channel_ = -1;
    unsigned generation_ = 0;
};

}  // namespace engine
