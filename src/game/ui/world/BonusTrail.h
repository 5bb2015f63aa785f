#pragma once

#include "engine/core/Component.h"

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
    Character* character_ = nullptr;
    engine::ParticleSystem* sparks_ = nullptr;
    float owed_ = 0.0f;
};

}  // namespace Tavrin
