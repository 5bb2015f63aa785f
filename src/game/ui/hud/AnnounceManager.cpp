/*
 * Runs the elimination feed. Each announcement takes a line from the pool or the template, appends
 * it to activeAnnounces and starts an Expire routine that later returns it to the pool. The order
 * of activeAnnounces is the order on screen, so MoveAll follows each change to it.
 */
#include "game/ui/hud/AnnounceManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/ui/hud/Announce.h"

namespace Tavrin {

void AnnounceManager::Awake() {
    EventManager::announceEvent->AddListener(
        this, [this](const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                     EliminationType type) { AnnounceHandler(eliminator, eliminated, isPlayer, type); });
}

void AnnounceManager::OnDestroy() {
    // The listener captures this, so it must be gone before the manager is.
    EventManager::announceEvent->RemoveListener(this);
}

void AnnounceManager::AnnounceHandler(const std::string& eliminator, const std::string& eliminated,
                                      bool isPlayer, EliminationType type) {
    if (!Config::isMatchActive()) return;
    Announce* line = nullptr;
    if (!announcePool.empty()) {
        line = announcePool.front();
        announcePool.erase(announcePool.begin());
        line->gameObject().SetActive(true);
    } else {
        if (!announceTemplate) return;
        line = &announceTemplate(scene());
        line->transform().SetParent(&transform(), false);
    }
    activeAnnounces.push_back(line);
    // A pooled line still stands in its old row; the reset makes new and reused lines slide in
    // from the same place.
    if (auto* rt = line->gameObject().GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition({0.f, 0.f});
    line->Show(eliminator, eliminated, isPlayer, type);
    MoveAll();
    StartRoutine(Expire(line));
}

void AnnounceManager::MoveAll() {
    // The first three rows lie at y 240, 170 and 100.
    for (size_t i = 0; i < activeAnnounces.size(); ++i)
        activeAnnounces[i]->Move(kTopY - kLineStep * static_cast<float>(i));
}

// With the default time a line lasts 2 seconds, or 6 if the match is already over when the wait is
// set up. A match that ends later does not stretch a wait already begun.
engine::Routine AnnounceManager::Expire(Announce* line) {
    // A line that appears as the match ends stays longer, over the end of the match.
    co_await engine::Wait(Config::isMatchActive() ? line->announceTime : 3.f * line->announceTime);
    line->gameObject().SetActive(false);
    // The line is removed by value, not from the front, because lines with different waits can
    // expire out of order.
    activeAnnounces.erase(std::remove(activeAnnounces.begin(), activeAnnounces.end(), line),
                          activeAnnounces.end());
    // A line pooled twice could be handed to two announcements at once.
    if (std::find(announcePool.begin(), announcePool.end(), line) == announcePool.end())
        announcePool.push_back(line);
    MoveAll();
}

}  // namespace Tavrin
