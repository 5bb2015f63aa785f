#pragma once

#include "game/state/EnemyBehaviour.h"

namespace Tavrin {

/// The weight of one spawn behaviour in the enemy mix.
struct BehaviourDistribution {
    EnemyBehaviour behaviour = EnemyBehaviour::None;
    float weight = 0.0f;
};

}  // namespace Tavrin
