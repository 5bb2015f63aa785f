#pragma once

#include "engine/core/Tag.h"

namespace Tavrin {

/// The game's object tags, each interned once, so that a tag test on the hot path compares two integers.
struct GameTags {
    static inline const engine::Tag Player{"Player"};
    static inline const engine::Tag Enemy{"Enemy"};
    static inline const engine::Tag Collectible{"Collectible"};
    static inline const engine::Tag CharacterPiece{"CharacterPiece"};
    static inline const engine::Tag Obstacle{"Obstacle"};
    static inline const engine::Tag Bonus{"Bonus"};
    static inline const engine::Tag Detector{"Detector"};
    static inline const engine::Tag GridCell{"GridCell"};
    static inline const engine::Tag MainCamera{"MainCamera"};
};

}  // namespace Tavrin
