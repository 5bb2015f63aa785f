#pragma once

#include <glm/glm.hpp>

namespace engine {
class App;
class Scene;
}  // namespace engine

namespace Tavrin {

/// A development scene that shows every model side by side: the character levels in rows (level 1 at the top
/// left), then the small creature, the pieces, the bonuses, the shield bubble and the obstacles, standing on
/// an environment's ground with its props, ring outline and ground overlay.
class Gallery {
  public:
    /// Where level models stand: levels run in rows of kColumns from the far side of the arena.
    static constexpr int kColumns = 5;
    static glm::vec3 LevelPosition(int level);

    static void Build(engine::Scene& scene, int environmentIndex = 0);
    /// A tap makes the app rebuild the gallery on the next environment (environment is what Build reads).
    static void ShowNextEnvironmentOnTap(engine::App& app, int& environment);
};

}  // namespace Tavrin
