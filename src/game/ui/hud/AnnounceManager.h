#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/frame/CharacterState.h"

namespace engine {
class Scene;
}

namespace Tavrin {

class Announce;

/// The elimination feed: a line for every elimination of the match, newest at the bottom; lines slide up as
/// older ones expire. Lines are pooled.
class AnnounceManager : public engine::Component {
  public:
    /// Local y of the oldest line, and the step down to each newer one.
    static constexpr float kTopY = 240.f;
    static constexpr float kLineStep = 70.f;

    std::function<Announce&(engine::Scene&)> announceTemplate;
    std::vector<engine::ObjectRef<Announce>> activeAnnounces;
    std::vector<engine::ObjectRef<Announce>> announcePool;

    void Awake() override;
    void OnDestroy() override;

    void AnnounceHandler(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                         EliminationType type);
    /// Slides every line on screen to its place.
    void MoveAll();

  private:
    engine::Routine Expire(Announce* line);
};

}  // namespace Tavrin
