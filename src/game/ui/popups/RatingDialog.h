#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The rating prompt: "enjoying Grumbo?" with five stars to tap and a "later" button. A tap on a star lights
/// the stars up to it, thanks the player and closes a moment later.
class RatingDialog : public engine::Component {
  public:
    static constexpr const char* kLaterButton = "RatingLaterBtn";
    static constexpr float kThanksSeconds = 0.8f;

    static RatingDialog& Build(engine::Scene& scene, engine::Transform* canvas);

    engine::ObjectRef<engine::GameObject> dialog;
    engine::ObjectRef<engine::GameObject> thanks;
    engine::ObjectRef<engine::GameObject> later;
    std::array<engine::Image*, 5> stars{};

    void Awake() override;
    void Update() override;

  private:
    void Answer(int given);

    float closeAt_ = -1.f;
};

}  // namespace Tavrin
