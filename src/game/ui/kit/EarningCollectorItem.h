#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Image;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class EarningCollector;

/// One flying coin (or gem, ruby, card) of a pay-out: hidden until its flight starts, then a straight 0.25 s
/// flight to the header, where it hands its piece back to its collector.
class EarningCollectorItem : public engine::Component {
  public:
    static constexpr float kFlightSeconds = 0.25f;

    engine::ObjectRef<EarningCollector> collector;
    /// Its picture, found on the item itself when first needed.
    engine::ObjectRef<engine::Image> image;
    int64_t earning = 0;

    static EarningCollectorItem& Build(engine::Scene& scene, engine::Transform* parent,
                                       const std::string& sprite);

    void StartDelivery(int64_t earning, glm::vec3 targetPos, float delay);
    void DidStartMove();
    void ShallDeliverEarning();

  private:
    engine::Image& Picture();
};

}  // namespace Tavrin
