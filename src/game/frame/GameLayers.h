#pragma once

namespace Tavrin {

/// The game's physics layers; the engine knows only layer 0, "Default".
struct GameLayers {
    static constexpr int Environment = 1;
    static constexpr int Character = 2;
    static constexpr int Detector = 3;
    static constexpr int GridCell = 4;
    static constexpr int MergeUI = 5;
    /// The small creatures.
    static constexpr int Collectible = 9;

    /// Names the layers, so that casts and masks can ask for them by name; called once at start-up.
    static void Register();
};

}  // namespace Tavrin
