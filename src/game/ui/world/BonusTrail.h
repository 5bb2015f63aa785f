#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class ParticleSystem;
}

namespace Tavrin {

class Character;

/// A stream of sparks left behind a character while its speed boost runs; the shield shows as its bubble.
class BonusTrail : public engine::Component {
  public:
    /// Sparks a second while boosted.
    static constexpr float kRate = 30.0f;

    void Start() override;
    void Update() override;

  private:
    engine::ObjectRef<Character> character_;
    engine::ObjectRef<engine::ParticleSystem> sparks_;
    float owed_ = 0.0f;
};

}  // namespace Tavrin
