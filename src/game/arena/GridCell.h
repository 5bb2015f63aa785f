#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace Tavrin {

class Collectible;
class CollectibleManager;

/// One hexagonal tile of the arena floor: 24 fixed spawn points and the collectibles standing on it. Only
/// collectibles of an active cell are active objects with a model.
class GridCell : public engine::Component {
  public:
    engine::ObjectRef<CollectibleManager> manager;
    std::vector<glm::vec3> locations;
    std::vector<engine::ObjectRef<Collectible>> collectibles;

    bool active() const { return active_; }
    void SetCellActive(bool value);
    void RegisterCollectible(Collectible& c);
    void UnregisterCollectible(Collectible& c);

  private:
    bool active_ = false;
};

}  // namespace Tavrin
