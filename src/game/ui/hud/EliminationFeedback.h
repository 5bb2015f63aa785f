#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/CharacterState.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Tavrin {

/// What an elimination of or by the user feels like: the screen flashes (white for a win, red for a loss)
/// and the camera is nudged back and shaken for a moment. Rivals' eliminations of each other show only in
/// the arena. Runs after the camera has followed the character, and adds its nudge on top.
class EliminationFeedback : public engine::Component {
  public:
    static constexpr float kSeconds = 0.35f;
    static constexpr glm::vec4 kWinFlash{1.0f, 1.0f, 1.0f, 0.45f};
    static constexpr glm::vec4 kLossFlash{1.0f, 0.15f, 0.1f, 0.55f};

    /// The full-screen picture that flashes; hidden while idle.
    engine::ObjectRef<engine::Image> flash;
    /// The camera to nudge; the main camera when unset.
    engine::ObjectRef<engine::Transform> camera;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void AnnounceHandler(const std::string& eliminator, bool isPlayer);
    /// The camera's nudge a time after the start, for a nudge of this strength: none at both ends.
    glm::vec3 NudgeAt(float seconds, float strength) const;
    bool isFlashing() const { return remaining_ > 0.0f; }

  private:
    float remaining_ = 0.0f;
    float strength_ = 0.0f;
    glm::vec4 color_{0.0f};
    glm::vec3 applied_{0.0f};
    glm::vec3 leftAt_{0.0f};
};

}  // namespace Tavrin
