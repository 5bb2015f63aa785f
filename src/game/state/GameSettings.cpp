/*
 * Indexes the progression's collectibles by type so point and template lookups need no scan; until
 * the index is built, lookups miss.
 */
#include "game/state/GameSettings.h"

namespace Tavrin {

void GameSettings::BuildCollectibleLib() {
    // Without this, try_emplace would keep entries from an earlier build.
    collectibleLib_.clear();
    for (const CollectibleData& data : progression.collectibleSet)
        collectibleLib_.try_emplace(data.type, data);
}

int GameSettings::GetCollectiblePoint(CollectibleType type) const {
    const auto found = collectibleLib_.find(type);
    return found == collectibleLib_.end() ? 0 : found->second.point;
}

std::string GameSettings::GetCollectibleTemplate(CollectibleType type) const {
    const auto found = collectibleLib_.find(type);
    return found == collectibleLib_.end() ? std::string() : found->second.modelTemplate;
}

}  // namespace Tavrin
