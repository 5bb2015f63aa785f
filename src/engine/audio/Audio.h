#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend;

/// The back end every AudioSource plays through. Silent until the window build asks for real sound; a machine
/// without a sound device stays silent, and the game plays on.
class Audio {
  public:
    static AudioBackend& backend();
    /// Tries SDL_mixer; false (and silent) when no device opens.
    static bool UseMixer();
    /// SDL_mixer on the first sound device, or nullptr when none opens.
    static std::unique_ptr<AudioBackend> OpenMixer();
    /// Plays through this back end from now on; nullptr is a fresh silent one.
    static void Use(std::unique_ptr<AudioBackend> backend);
    /// A fresh silent back end, returned so that tests can read what it would have played.
    static SilentAudioBackend& UseSilent();
    /// The silent back end in use, or nullptr when real sound is on.
    static SilentAudioBackend* silent();
    /// Bumped whenever the back end changes, so sources know to open new channels.
    static unsigned generation() { return generation_; }

  private:
    static inline std::unique_ptr<AudioBackend> backend_;
    static inline SilentAudioBackend* silent_ = nullptr;
    static inline unsigned generation_ = 1;
};

}  // namespace engine
