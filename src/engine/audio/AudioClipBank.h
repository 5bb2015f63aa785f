#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The game's sounds by name (assets/sounds/NAME.wav), loaded on first use and kept for the whole run, so
/// scenes built again after a reload share them.
class AudioClipBank {
  public:
    /// The clip, or nullptr when there is no such sound.
    static AudioClip* Get(const std::string& name);
    static std::string Folder();

  private:
    static std::unordered_map<std::string, std::unique_ptr<AudioClip>>& clips();
};

}  // namespace engine
