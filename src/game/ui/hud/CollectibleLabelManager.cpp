/*
 * Shows a rising label for each collection event. The handler turns the world position into a
 * canvas position, and LabelSequence takes a label, places, words and raises it, then hides it and
 * returns it to the pool. Each event has its own routine, so labels overlap freely, and the pool
 * grows when more are in use than it held.
 */
#include "game/ui/hud/CollectibleLabelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/ui/hud/CollectibleLabel.h"
#include "game/ui/hud/UIController.h"

namespace Tavrin {

void CollectibleLabelManager::Awake() {
    EventManager::collectionEvent->AddListener(
        this, [this](const glm::vec3& pos, int point) { CollectionEventHandler(pos, point); });
}

void CollectibleLabelManager::Start() {
    for (int i = 0; i < kStartLabels; ++i) {
        // Without a template Make returns null and the pool simply stays empty.
        if (CollectibleLabel* label = Make()) {
            label->gameObject().SetActive(false);
            collectibleLabelPool.push_back(label);
        }
    }
}

void CollectibleLabelManager::OnDestroy() {
    EventManager::collectionEvent->RemoveListener(this);
}

CollectibleLabel* CollectibleLabelManager::Make() {
    if (!collectibleLabelTemplate) return nullptr;
    CollectibleLabel& label = collectibleLabelTemplate(scene());
    label.transform().SetParent(&transform(), false);
    return &label;
}

// The lift is added in world space before projecting, so a collectible at height 0.5 is projected
// from 2.5. Without a UIController the label appears at canvas (0, 0).
void CollectibleLabelManager::CollectionEventHandler(const glm::vec3& pos, int point) {
    // The spot is taken now: the label stays where the collectible was, whatever the camera does.
    const glm::vec2 at =
        uiController ? uiController->Convert3DPosition(pos + glm::vec3(0.f, kLift, 0.f)) : glm::vec2(0.f);
    StartRoutine(LabelSequence(at, point));
}

engine::Routine CollectibleLabelManager::LabelSequence(glm::vec2 position, int point) {
    CollectibleLabel* label = nullptr;
    if (!collectibleLabelPool.empty()) {
        label = collectibleLabelPool.front();
        // The label leaves the pool before the routine first waits, so another event cannot pick
        // the same one.
        collectibleLabelPool.erase(collectibleLabelPool.begin());
        label->gameObject().SetActive(true);
    } else {
        label = Make();
    }
    if (!label) co_return;
    if (auto* rt = label->gameObject().GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(position);
    // This is the identity rotation, with w first.
    label->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (label->labelTxt) label->labelTxt->SetText("+" + std::to_string(point));
    // Rise comes after the placing because it reads the current y. It shares its duration with the
    // wait below, so the label vanishes as it reaches the top.
    label->Rise(kLabelSeconds);
    co_await engine::Wait(kLabelSeconds);
    label->gameObject().SetActive(false);
    // The search keeps a label from entering the pool twice and serving two events at once.
    if (std::find(collectibleLabelPool.begin(), collectibleLabelPool.end(), label) ==
        collectibleLabelPool.end())
        collectibleLabelPool.push_back(label);
}

}  // namespace Tavrin
