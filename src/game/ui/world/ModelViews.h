#pragma once

namespace Tavrin {

/// Plugs the model library and the animators into the arena (the window build): templates get their render
/// components, and state changes play on the models' animators. Headless runs never install it.
class ModelViews {
  public:
    static void Install();
    static void Uninstall();
};

}  // namespace Tavrin
