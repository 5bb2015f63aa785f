#include "game/arena/GridCell.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"

namespace Tavrin {

void GridCell::RegisterCollectible(Collectible& c) {
    if (std::find(collectibles.begin(), collectibles.end(), &c) != collectibles.end()) return;
    collectibles.push_back(&c);
    // A creature that lands in a cell already on gets its model now, or it would be there but unseen.
    if (active_ && c.state() != CharacterState::Die) c.AddBody();
    c.gameObject().SetActive(active_);
}

void GridCell::UnregisterCollectible(Collectible& c) {
    auto it = std::find(collectibles.begin(), collectibles.end(), &c);
    if (it != collectibles.end()) collectibles.erase(it);
    c.gameObject().SetActive(active_);
}

void GridCell::SetCellActive(bool value) {
    active_ = value;
    for (Collectible* c : collectibles) {
        if (c->state() == CharacterState::Die) continue;
        if (value)
            c->AddBody();
        else
            c->RemoveBody();
        c->gameObject().SetActive(value);
    }
    if (value && manager && manager->canSpawnBonus) manager->TryCellEntryBonus(*this);
}

}  // namespace Tavrin
