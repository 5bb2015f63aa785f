#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/EventTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tavrin {

/// The clips of one sound event.
struct Sound {
    SoundEventType soundType = SoundEventType::None;
    std::vector<engine::AudioClip*> clips;
};

/// Plays a sound effect for every sound event on the bus, through the one source on its object: a new sound
/// cuts off the one still playing. Events without a record are silent.
class SoundManager : public engine::Component {
  public:
    static constexpr int kTypeCount = static_cast<int>(SoundEventType::Refusal) + 1;

    /// Set up with the scene; at most one record a sound type.
    std::vector<Sound> sounds;
    /// Sound type to its clips, filled at start-up.
    std::array<std::vector<engine::AudioClip*>, kTypeCount> soundLib;

    /// A record for every sound event that has files in assets/sounds, named after the event
    /// (CollectStandard_1.wav, CollectStandard_2.wav, ...).
    static std::vector<Sound> DefaultSounds();

    void SoundEventHandler(SoundEventType type);
    /// Picks one of the type's clips at random, uniformly, and plays it.
    void Play(SoundEventType type);

    void Start() override;
    void OnDestroy() override;

  private:
    engine::ObjectRef<engine::AudioSource> source_;
};

}  // namespace Tavrin
