#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace Tavrin {

/// Where the window build plugs drawing and animation into the arena. Headless runs leave both empty, so the
/// rule classes never touch a renderer.
struct ArenaView {
    /// Plays a named animation state on a model, from a normalised start time.
    static inline std::function<void(engine::GameObject& model, const std::string& state, float offset)> play;
    /// Adds render components to an object made by a template; kind names the template ("Enemy",
    /// "Chicken"...).
    static inline std::function<void(engine::GameObject& object, const std::string& kind, int level)>
        decorate;
};

}  // namespace Tavrin
