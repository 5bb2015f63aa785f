#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace Tavrin {

class UIController;

/// The match's fixed HUD (the minimap, the participant box, the death-match clock) fades out while the game
/// menu is up: its buttons stand where those parts stand, and they belong to the match, not to the menu.
class MatchHudFade : public engine::Component {
  public:
    static constexpr float kSeconds = 0.25f;

    /// Whose game menu is watched.
    const UIController* ui = nullptr;
    std::vector<engine::ObjectRef<engine::CanvasGroup>> parts;

    void LateUpdate() override;
};

}  // namespace Tavrin
