#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/CharacterState.h"

namespace engine {
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// One line of the elimination feed.
class Announce : public engine::Component {
  public:
    /// Seconds a line stays while the match runs.
    static constexpr float kAnnounceTime = 2.f;
    static constexpr float kSlideSeconds = 0.25f;

    static constexpr glm::vec4 kLineColor{0.f, 0.f, 0.f, 0.45f};
    /// Deep and nearly opaque, so that every name on it reads at 4.5:1 or better even over snow.
    static constexpr glm::vec4 kUserLineColor{0.04f, 0.16f, 0.46f, 0.95f};

    engine::ObjectRef<engine::Text> labelTxt;
    engine::ObjectRef<engine::Image> background;
    /// [0] the eliminator when the user was eliminated, [1] the eliminator of a computer character, [2] the
    /// eliminated name.
    std::array<glm::vec4, 3> colors{glm::vec4{1.f, 0.6f, 0.58f, 1.f}, glm::vec4{1.f, 0.95f, 0.f, 1.f},
                                    glm::vec4{1.f, 1.f, 1.f, 1.f}};
    float announceTime = kAnnounceTime;

    /// The template: a line under parent.
    static Announce& Build(engine::Scene& scene, engine::Transform* parent);

    void Show(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
              EliminationType type);
    /// Slides to local y = position.
    void Move(float position);

    /// The line's text, as Show writes it.
    std::string LineText(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                         EliminationType type) const;
};

}  // namespace Tavrin
