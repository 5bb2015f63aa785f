/*
 * Gives the engine a name for each layer number in the header; a new layer needs both a constant
 * and a call here.
 */
#include "game/frame/GameLayers.h"

#include "engine/physics/Layers.h"

namespace Tavrin {

void GameLayers::Register() {
    engine::Layers::SetName(Environment, "Environment");
    engine::Layers::SetName(Character, "Character");
    engine::Layers::SetName(Detector, "Detector");
    engine::Layers::SetName(GridCell, "GridCell");
    engine::Layers::SetName(MergeUI, "MergeUI");
    engine::Layers::SetName(Collectible, "Collectible");
}

}  // namespace Tavrin
