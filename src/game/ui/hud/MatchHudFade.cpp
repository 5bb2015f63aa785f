/*
 * Moves the alpha of each listed canvas group linearly towards 0 while the game menu is active and
 * towards 1 otherwise.
 */
#include "game/ui/hud/MatchHudFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/hud/UIController.h"

namespace Tavrin {

void MatchHudFade::LateUpdate() {
    const bool menu = ui && ui->gameMenu && ui->gameMenu->activeInHierarchy();
    const float target = menu ? 0.f : 1.f;
    // A 0.025 s frame gives a step of 0.1.
    const float step = engine::Time::deltaTime / kSeconds;
    for (engine::CanvasGroup* group : parts)
        group->alpha = target > group->alpha ? std::min(target, group->alpha + step)
                                             : std::max(target, group->alpha - step);
}

}  // namespace Tavrin
