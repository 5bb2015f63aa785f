#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace Tavrin {

/// What the window shows when the profile can no longer be saved: the game has stopped, what is stored is
/// safe, and why; one button closes the game.
class StoreFailureAlert {
  public:
    /// Builds the alert as the whole scene; close runs when the player taps the button.
    static void Build(engine::Scene& scene, const std::string& reason, std::function<void()> close);
};

}  // namespace Tavrin
